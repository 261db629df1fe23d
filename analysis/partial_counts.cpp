/*
 * Writes the counts of a part of a run's texts as tab-separated records, and merges such partials
 * into the counts of the whole run. Writing puts the options first, then the types with their
 * references or n-grams, then the texts and an end record; the reader relies on that order. Types
 * are cited by their place in the partial, and texts by their position in the whole run, from 1.
 * Merging reads every partial into memory, sorts them by first text, checks that they fit together
 * without gap or overlap, and then renumbers types and adds up counts.
 */
#include "analysis/partial_counts.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "analysis/engine_handles.h"
#include "analysis/word_counting.h"
#include "console/text_files.h"

namespace kx {

namespace {

const std::string MAGIC = "kxtext partial", VERSION = "1";
constexpr std::size_t FLUSH_AT = 1 << 20;

// The fields of one record, joined and escaped.
class RecordWriter {
public:
    // Keeps a reference, so the sink must outlive the writer. Nothing is flushed on destruction;
    // the owner has to call flush at the end.
    explicit RecordWriter(const ByteSink& sink) : sink_(sink) {}
    void write(const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) out_ += '\t';
            escape(fields[i]);
        }
        out_ += '\n';
        // Tested after a whole record, so the sink gets complete records, and a piece may exceed
        // FLUSH_AT by the length of the last one.
        if (out_.size() >= FLUSH_AT) flush();
    }
    void flush() {
        if (!out_.empty()) sink_(out_);
        out_.clear();
    }

private:
    // Tabs and line feeds separate fields and records, so inside a field they are written as two
    // characters. The backslash is doubled to keep the reverse unambiguous.
    void escape(std::string_view field) {
        for (const char c : field) {
            switch (c) {
                case '\\': out_ += "\\\\"; break;
                case '\t': out_ += "\\t"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                default: out_ += c;
            }
        }
    }
    const ByteSink& sink_;
    std::string out_;
};

std::vector<std::string> sequenceRecord(const SequenceOptions& options) {
    return {"sequence", "n=" + std::to_string(options.n), "min-count=" + std::to_string(options.minCount)};
}

// The reader takes these fields by position and checks each name, so the order here and in
// takeOptions must match.
std::vector<std::string> optionRecord(const WordOptions& words) {
    return {"options",
            std::string("case=") + (words.caseCounts ? "1" : "0"),
            std::string("numbers=") + (words.numbers ? "1" : "0"),
            std::string("fold=") + (words.fullFolding ? "full" : "simple"),
            "min=" + std::to_string(words.minLength),
            "stop=" + words.stopList};
}

// Whether each text was read: the problems come in text order.
std::vector<bool> textsRead(const AnalysisRun& run, const RunReport& report) {
    std::vector<bool> read(run.texts.size(), true);
    // One cursor is enough for problems in text order: texts a, b, c with a problem for b give
    // true, false, true.
    std::size_t problem = 0;
    for (std::size_t i = 0; i < run.texts.size() && problem < report.problems.size(); ++i)
        if (report.problems[problem].label == run.texts[i].label) {
            read[i] = false;
            ++problem;
        }
    return read;
}

// Type `t`'s references, a record per text.
void writeReferences(const kxa_api& api, kxa_counts& counts, std::uint32_t t, std::uint64_t from, RecordWriter& out) {
    std::vector<kxa_reference> refs(4096);
    // Stands for no text yet, so that the first reference doesn't write an empty record.
    std::uint32_t text = UINT32_MAX;
    std::string lines;
    const auto endText = [&] {
        // The engine numbers texts from 0 within this run; `from` is the place of its first text
        // in the whole run. With `from` 5, text 2 is written as 7.
        if (text != UINT32_MAX) out.write({"at", std::to_string(from + text), lines});
    };
    for (std::uint64_t first = 0;;) {
        const std::size_t n = api.counts_references(&counts, t, first, refs.data(), refs.size());
        for (std::size_t i = 0; i < n; ++i) {
            // Expects a type's references grouped by text. The lines gathered so far outlive a
            // page, so a text that crosses two pages still gets one record.
            if (refs[i].text != text) {
                endText();
                text = refs[i].text;
                lines.clear();
            } else {
                lines += ',';
            }
            lines += std::to_string(refs[i].line);
        }
        // A page that isn't full is the last. When the references fill the last page exactly, one
        // more call returns 0 and ends the loop.
        if (n < refs.size()) break;
        first += n;
    }
    endText();
}

// Each type of the table, and with `references` its references.
std::size_t writeTypes(const kxa_api& api, kxa_counts& counts, bool references, std::uint64_t from, RecordWriter& out) {
    const std::size_t n = api.counts_types(&counts);
    if (references) {
        // Read in the order first seen, as they are written.
        std::vector<std::uint32_t> order(n);
        for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
        api.counts_order(&counts, order.data(), order.size());
    }
    // The order of these records numbers the types: gram records cite them by index, so none may
    // be skipped or moved.
    for (std::uint32_t i = 0; i < n; ++i) {
        kxa_type type;
        api.counts_type(&counts, i, &type);
        out.write({"type", std::string(type.key, type.key_length), std::string(shownOf(type)), std::to_string(type.count),
                   std::to_string(type.texts)});
        // Directly after its type, because the reader gives references to the type it read last.
        if (references) writeReferences(api, counts, i, from, out);
    }
    return n;
}

// The texts, the first read and the end, once the counts are written.
void writeTexts(const AnalysisRun& run, const RunReport& report, std::uint64_t from, std::size_t types, RecordWriter& out) {
    const std::vector<bool> read = textsRead(run, report);
    for (std::size_t i = 0; i < run.texts.size(); ++i)
        out.write({"text", std::to_string(from + i), read[i] ? "read" : "unread", run.texts[i].label});
    const auto firstRead = std::find(read.begin(), read.end(), true);
    // Left out when no text could be read; the reader then keeps firstPosition at 0.
    if (firstRead != read.end()) {
        const TextForm& form = report.firstForm;
        out.write({"first", std::to_string(from + static_cast<std::size_t>(firstRead - read.begin())),
                   form.lineEnds == LineEnds::Lf ? "lf" : "crlf", form.utf8 ? "utf8" : "cp437"});
    }
    // Closes the partial. Without this record the reader takes it as cut short, and the number
    // must equal the types it has read.
    out.write({"end", std::to_string(types)});
}

RunReport writeWords(const kxa_api& api, const AnalysisRun& run, bool references, std::uint64_t from, RecordWriter& out) {
    CountedTexts counted = countTexts(api, run, references);
    const std::size_t types = writeTypes(api, *counted.counts, references, from, out);
    // Comes before the closing records: should it throw, the partial has no end record and can't
    // be merged.
    checkCounts(api, *counted.counts);
    writeTexts(run, counted.report, from, types, out);
    return std::move(counted.report);
}

RunReport writeSequences(const kxa_api& api, const AnalysisRun& run, std::size_t n, std::uint64_t from, RecordWriter& out) {
    std::size_t types = 0;
    std::vector<std::string> fields;
    const RunReport report = eachSequence(
        run, n, [&](kxa_counts& counts) { types = writeTypes(api, counts, false, from, out); },
        [&](const std::uint32_t* sequence, std::uint64_t count, std::uint32_t texts) {
            fields = {"gram", std::to_string(count), std::to_string(texts)};
            for (std::size_t i = 0; i < n; ++i) fields.push_back(std::to_string(sequence[i]));
            out.write(fields);
        });
    writeTexts(run, report, from, types, out);
    return report;
}

}  // namespace

// `from` is the position, from 1, of this run's first text in the whole run. The option, sequence
// and stop records go out ahead of the counts, as the reader refuses them once it has a type.
RunReport writePartial(const AnalysisRun& run, const PartialOf& of, std::uint64_t from, const ByteSink& sink) {
    const kxa_api& api = analysisEngine();
    RecordWriter out(sink);
    out.write({MAGIC, VERSION, of.analysis});
    out.write(optionRecord(run.words));
    const bool sequences = of.analysis == "ngrams";
    if (sequences) out.write(sequenceRecord(of.sequences));
    for (const std::string& word : run.words.stopWords) out.write({"stop", word});
    RunReport report = sequences ? writeSequences(api, run, of.sequences.n, from, out)
                                 : writeWords(api, run, of.analysis == "index", from, out);
    // Sends what is left under FLUSH_AT, which for a small run is the whole partial.
    out.flush();
    return report;
}

namespace {

// One partial as read.
struct Partial {
    std::string path, analysis, options;  // options: the option, sequence and stop records
    WordOptions words;
    SequenceOptions sequences;
    std::vector<std::uint64_t> positions;
    std::vector<std::string> labels;
    std::size_t textsRead = 0;
    std::uint64_t firstPosition = 0;  // 0: no text read
    TextForm firstForm{LineEnds::Lf, true};
    std::vector<CountedWords::Type> types;
    std::vector<std::uint32_t> gramTypes;  // n per n-gram, numbered as `types`
    // Sequence g has its types in gramTypes from g * n to g * n + n - 1.
    std::vector<CountedSequences::Sequence> grams;
};

[[noreturn]] void refuse(const std::string& path, const std::string& why) { throw ReadFailure{path + ": " + why}; }

std::string unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        // Any other escaped character stands for itself, which also turns a doubled backslash into
        // one.
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Reads a partial's records, checking each as it comes.
class PartialReader {
public:
    explicit PartialReader(const std::string& path) : path_(path) {
        try {
            input_ = openText(path);
        } catch (const ReadFailure& failure) {
            refuse(path, failure.reason);
        }
    }

    Partial read() {
        Partial p;
        p.path = path_;
        // The first record settles whether the rest can be read: its three fields are the mark,
        // the form and the analysis.
        if (!next() || fields_.size() != 3 || fields_[0] != MAGIC || fields_[1] != VERSION)
            refuse(path_, "not partial counts of kxtext, form " + VERSION);
        p.analysis = fields_[2];
        if (p.analysis != "rank" && p.analysis != "index" && p.analysis != "ngrams")
            refuse(path_, "a partial count of an unknown analysis");
        bool ended = false;
        while (!ended && next()) ended = take(p);
        // Asked before the missing end record is judged, so that a failed read is reported with
        // its own reason and not as a partial cut short.
        try {
            input_->check();
        } catch (const ReadFailure& failure) {
            refuse(path_, failure.reason);
        }
        if (!ended) refuse(path_, "cut short");
        return p;
    }

private:
    // The next record into fields_; false at the end.
    bool next() {
        std::string line;
        input_->takeUntil(line, SIZE_MAX, "\n");
        // The end is reached when nothing is left and nothing was taken, so a last record without
        // a line feed still counts. A blank line in between becomes one empty field, which take
        // refuses.
        if (input_->peek() == NO_BYTE && line.empty()) return false;
        if (input_->peek() == '\n') input_->advance();
        fields_.clear();
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            // Split first and unescape after, or a tab inside a field would split it. For the last
            // field `tab` is npos, and substr cuts the oversized length to what is there.
            fields_.push_back(unescaped(std::string_view(line).substr(start, tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // Records are numbered from 1 with the heading included, as bad reports them.
        ++line_;
        return true;
    }

    [[noreturn]] void bad() { refuse(path_, "record " + std::to_string(line_) + " is not understood"); }

    void need(std::size_t n) {
        if (fields_.size() != n) bad();
    }

    std::uint64_t number(const std::string& text) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole field must be one unsigned number: an empty field, "-1", "12a" and
        // 18446744073709551616, which overflows, are all refused.
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) bad();
        return value;
    }

    // The value of "name=value".
    std::string option(std::size_t i, std::string_view name) {
        const std::string& f = fields_[i];
        // The equals sign must follow at once, so a longer name that merely begins the same isn't
        // taken.
        if (f.compare(0, name.size(), name) != 0 || f.size() <= name.size() || f[name.size()] != '=') bad();
        return f.substr(name.size() + 1);
    }

    void takeOptions(Partial& p) {
        if (!p.types.empty()) bad();
        // Kept as text, for checkTogether to compare in one go. Partials therefore agree only if
        // their stop words also come in the same order.
        for (const std::string& f : fields_) p.options += f + '\t';
        p.options += '\n';
        if (fields_[0] == "stop") {
            need(2);
            p.words.stopWords.push_back(fields_[1]);
        } else if (fields_[0] == "sequence") {
            need(3);
            p.sequences.n = number(option(1, "n"));
            p.sequences.minCount = number(option(2, "min-count"));
            // Checked here because n later sets the number of fields in each gram record and the
            // length of the merge keys.
            if (p.sequences.n < SHORTEST_SEQUENCE || p.sequences.n > LONGEST_SEQUENCE) bad();
        } else {
            need(6);
            p.words.caseCounts = option(1, "case") == "1";
            p.words.numbers = option(2, "numbers") == "1";
            p.words.fullFolding = option(3, "fold") == "full";
            p.words.minLength = number(option(4, "min"));
            p.words.stopList = option(5, "stop");
        }
    }

    void takeText(Partial& p) {
        need(4);
        const std::uint64_t position = number(fields_[1]);
        // Positions start at 1 and follow one another without a gap, so the first and last
        // describe the whole range; checkTogether and referencesInTexts use just those two.
        if (position == 0 || (!p.positions.empty() && position != p.positions.back() + 1)) bad();
        p.positions.push_back(position);
        p.labels.push_back(fields_[3]);
        if (fields_[2] == "read") ++p.textsRead;
    }

    // Takes one record; true for the last.
    bool take(Partial& p) {
        const std::string& kind = fields_[0];
        if (kind == "options" || kind == "stop" || kind == "sequence") {
            takeOptions(p);
        } else if (kind == "type") {
            need(5);
            p.types.push_back({fields_[1], fields_[2], number(fields_[3]), number(fields_[4]), {}});
        } else if (kind == "at") {
            takeReferences(p);
        } else if (kind == "gram") {
            takeSequence(p);
        } else if (kind == "text") {
            takeText(p);
        } else if (kind == "first") {
            need(4);
            p.firstPosition = number(fields_[1]);
            p.firstForm = {fields_[2] == "crlf" ? LineEnds::CrLf : LineEnds::Lf, fields_[3] == "utf8"};
        } else if (kind == "end") {
            need(2);
            // References can't be checked as they come, because the text records follow them.
            if (number(fields_[1]) != p.types.size() || !referencesInTexts(p)) bad();
            return true;
        } else {
            bad();
        }
        return false;
    }

    void takeReferences(Partial& p) {
        need(3);
        if (p.types.empty()) bad();
        const std::uint64_t position = number(fields_[1]);
        // Must fit 32 bits, as the reference stores the text's number from 0.
        if (position == 0 || position > UINT32_MAX) bad();
        std::vector<kxa_reference>& refs = p.types.back().references;
        const std::string& lines = fields_[2];
        for (std::size_t start = 0;;) {
            const std::size_t comma = lines.find(',', start);
            refs.push_back({static_cast<std::uint32_t>(position - 1), number(lines.substr(start, comma - start))});
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    void takeSequence(Partial& p) {
        need(3 + p.sequences.n);
        p.grams.push_back({number(fields_[1]), number(fields_[2])});
        for (std::size_t i = 0; i < p.sequences.n; ++i) {
            const std::uint64_t type = number(fields_[3 + i]);
            // Keeps every later lookup by this index within the partial's types.
            if (type >= p.types.size()) bad();
            p.gramTypes.push_back(static_cast<std::uint32_t>(type));
        }
    }

    // Every reference cites a text of the partial.
    static bool referencesInTexts(const Partial& p) {
        for (const CountedWords::Type& t : p.types)
            for (const kxa_reference& r : t.references)
                if (p.positions.empty() || r.text + 1 < p.positions.front() || r.text + 1 > p.positions.back()) return false;
        return true;
    }

    std::string path_;
    std::unique_ptr<TextInput> input_;
    std::vector<std::string> fields_;
    std::size_t line_ = 0;
};

// The partials agree, and together hold texts 1 to N once each.
void checkTogether(const std::vector<Partial>& partials) {
    const Partial& first = partials.front();
    // The next text not yet covered; the partials must be sorted by first position. After texts
    // 1-3, a partial from 4 fits, one from 3 overlaps and one from 5 leaves text 4 out.
    std::uint64_t expected = 1;
    for (const Partial& p : partials) {
        if (p.analysis != first.analysis) refuse(p.path, "a partial count of " + p.analysis + ", " + first.path + " of " + first.analysis);
        if (p.options != first.options) refuse(p.path, "counted with other options than " + first.path);
        // A partial of a run without texts takes no place in the sequence.
        if (p.positions.empty()) continue;
        if (p.positions.front() < expected) refuse(p.path, "text " + std::to_string(p.positions.front()) + " of the run is in another partial too");
        if (p.positions.front() > expected) refuse(p.path, "text " + std::to_string(expected) + " of the run is in no partial");
        expected = p.positions.back() + 1;
    }
}

// Adds a partial's types to the merged ones; the partials come in text
// order. The merged number of each of the partial's types.
std::vector<std::uint32_t> mergeTypes(Partial& p, CountedWords& counted, std::unordered_map<std::string, std::uint32_t>& known) {
    std::vector<std::uint32_t> merged;
    merged.reserve(p.types.size());
    for (CountedWords::Type& type : p.types) {
        // The map copies the key, so the type itself can be moved away below. With only "a" merged
        // so far, a partial holding "b", "a" gets the numbers 1, 0.
        const auto [at, added] = known.try_emplace(type.key, static_cast<std::uint32_t>(counted.types.size()));
        merged.push_back(at->second);
        if (added) {
            counted.types.push_back(std::move(type));
            continue;
        }
        // The shown form of the first partial stays. Texts can simply be added, as checkTogether
        // made sure that no text is in two partials, and references stay in text order because the
        // partials come in it.
        CountedWords::Type& into = counted.types[at->second];
        into.count += type.count;
        into.texts += type.texts;
        into.references.insert(into.references.end(), type.references.begin(), type.references.end());
    }
    // Releases the partial's types early; its n-grams need only the returned numbers.
    p.types = {};
    return merged;
}

// Adds a partial's n-grams, their types numbered as merged.
void mergeSequences(const Partial& p, const std::vector<std::uint32_t>& types, CountedSequences& into,
                    std::unordered_map<std::string, std::size_t>& known) {
    const std::size_t n = p.sequences.n;
    std::string key(n * sizeof(std::uint32_t), '\0');
    for (std::size_t g = 0; g < p.grams.size(); ++g) {
        for (std::size_t i = 0; i < n; ++i) {
            // The key is built from merged numbers, because the same word may have a different
            // number in each partial.
            const std::uint32_t t = types[p.gramTypes[g * n + i]];
            // The numbers' raw bytes, 4 for each type, so the fixed length keeps neighbouring
            // numbers apart.
            std::memcpy(key.data() + i * sizeof t, &t, sizeof t);
        }
        const auto [at, added] = known.try_emplace(key, into.sequences.size());
        if (added) {
            into.sequences.push_back(p.grams[g]);
            for (std::size_t i = 0; i < n; ++i) into.types.push_back(types[p.gramTypes[g * n + i]]);
        } else {
            into.sequences[at->second].count += p.grams[g].count;
            into.sequences[at->second].texts += p.grams[g].texts;
        }
    }
}

}  // namespace

MergedPartials mergePartials(const std::vector<std::string>& paths) {
    std::vector<Partial> partials;
    for (const std::string& path : paths) partials.push_back(PartialReader(path).read());
    if (partials.empty()) throw ReadFailure{"merge needs partial counts"};
    std::stable_sort(partials.begin(), partials.end(), [](const Partial& a, const Partial& b) {
        // A partial without texts sorts as 0, ahead of all others, since real positions start at
        // 1.
        return (a.positions.empty() ? 0 : a.positions.front()) < (b.positions.empty() ? 0 : b.positions.front());
    });
    checkTogether(partials);
    MergedPartials merged;
    merged.of = {partials.front().analysis, partials.front().sequences};
    merged.run.words = partials.front().words;
    merged.run.threads = 1;
    RunReport& report = merged.counted.report;
    std::unordered_map<std::string, std::uint32_t> known;
    std::unordered_map<std::string, std::size_t> knownSequences;
    for (Partial& p : partials) {
        for (const std::string& label : p.labels) merged.run.texts.push_back({label, label});
        // Takes the form of the first text read in the whole run, so it must come before textsRead
        // is raised.
        if (p.firstPosition != 0 && report.textsRead == 0) report.firstForm = p.firstForm;
        report.textsRead += p.textsRead;
        const std::vector<std::uint32_t> types = mergeTypes(p, merged.counted, known);
        mergeSequences(p, types, merged.sequences, knownSequences);
    }
    // Copied after the loop, when the number of texts read is complete.
    merged.sequences.report = report;
    // One entry per merged type in the same order, so the type numbers in the merged sequences
    // index it directly.
    for (const CountedWords::Type& t : merged.counted.types) merged.sequences.shown.push_back(t.shown);
    return merged;
}

}  // namespace kx
