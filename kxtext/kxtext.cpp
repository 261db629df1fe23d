/*
 * Takes a command line to an exit status: the arguments are parsed, a switch picks a command
 * function, and that function has the analysis done and its table written. Most commands build
 * their input with runOf; format, codes and merge get theirs in other ways. Results reach standard
 * output through writeOut, whose terminal filter is shared by the whole process and must be set up
 * before the first byte. Failures that end a run travel as exceptions to runKxtext, which turns
 * them into a message and a status. Problems with single texts are collected in a report instead,
 * and reportProblems decides whether they change the status.
 */
#include "kxtext/kxtext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>

#include "analysis/collocates.h"
#include "analysis/dispersion.h"
#include "analysis/keyness.h"
#include "analysis/kwic_hits.h"
#include "analysis/partial_counts.h"
#include "analysis/reflow.h"
#include "analysis/text_reader.h"
#include "analysis/word_counting.h"
#include "analysis/word_lists.h"
#include "analysis/word_sequences.h"
#include "console/error_words.h"
#include "console/run_error.h"
#include "console/terminal_safe.h"
#include "console/text_files.h"
#include "host/locale.h"
#include "kxtext/coded_segments.h"
#include "kxtext/command_line.h"

namespace kx {

namespace {

// A reader that stopped reading (EPIPE) ends the run quietly, with the
// status of a process that SIGPIPE ended.
constexpr int RESULT = 0, NOTHING_FOUND = 1, TROUBLE = 2, READER_GONE = 128 + 13;

// Names and terms may hold control characters: never raw on a terminal.
void complain(const std::string& message) {
    // The message is filtered even when standard error is redirected. The line end is added after
    // the filter, so a control character in a file name cannot be mistaken for it.
    std::cerr << "kxtext: " << terminalSafe(message, false, localeIsUtf8()) << '\n';
}

// Standard output, written whole; a failed write ends the run.
struct OutputFailure {
    // The errno value of the failed write; runKxtext compares it with EPIPE to tell a reader that
    // left from a real fault.
    int error;
};

void send(std::string_view bytes) {
    // Throwing carries the failure out through the analysis code that called writeOut as its sink,
    // so no writer has to check a result after each piece.
    if (const int error = textFiles().writeStandardOutput(bytes)) throw OutputFailure{error};
}

// On a terminal, the control characters of the texts are shown as '?';
// redirected, every byte goes as written.
std::optional<TerminalSafe>& terminalFilter() {
    // Empty until runKxtext fills it, which happens only for a terminal; an empty filter is what
    // tells writeOut to pass bytes on unchanged. One object serves the whole output because finish
    // must see the state that the earlier pass calls left.
    static std::optional<TerminalSafe> filter;
    return filter;
}

void writeOut(std::string_view bytes) {
    if (auto& filter = terminalFilter())
        send(filter->pass(bytes));
    else
        send(bytes);
}

void endOutput() {
    // Sends what finish returns once no more output will come, so it must follow the last
    // writeOut.
    if (auto& filter = terminalFilter()) send(filter->finish());
}

void writeResult(const ResultTable& table, TableForm form, TextForm first) {
    // The encoding and line ends come from the first text's form as adjusted by
    // standardOutputForm, so the caller needs the finished report before it can write.
    writeTable(table, form, standardOutputForm(first), writeOut);
}

AnalysisRun runOf(const CommandLine& line) {
    // Gathers what the analyses share: word options, stop list, texts and thread count. No text is
    // opened here, but the stop list is read at once, so a bad one ends the run before any output.
    AnalysisRun run;
    run.words = line.words;
    if (line.stopList) {
        try {
            run.words.stopWords = readStopList(*line.stopList);
            run.words.stopList = *line.stopList;
        } catch (const ReadFailure& failure) {
            // The reason alone does not say which file failed, so the stop list's name is put
            // before it; runKxtext prints only the reason.
            throw ReadFailure{*line.stopList + ": " + failure.reason};
        }
    }
    // No files means standard input, written "-" like one the user names.
    const std::vector<std::string> files = line.files.empty() ? std::vector<std::string>{"-"} : line.files;
    for (const std::string& f : files) run.texts.push_back({f == "-" ? "-" : f, f});
    // A count of 0 means that none was asked for, and the usable CPUs decide.
    run.threads = line.threads > 0 ? line.threads : usableCpus();
    // A /RE/ that is not a regular expression is a usage error.
    for (const std::string& term : line.terms)
        if (std::string error = termError(analysisEngine(), term, engineOptions(run.words)); !error.empty())
            throw UsageError{error};
    return run;
}

// Every text that gave nothing, on standard error; true when one could not be read.
bool reportProblems(const RunReport& report) {
    bool unreadable = false;
    // Only the exact reason "binary" counts as a skip. One binary file and one that cannot be
    // opened give two messages and true; the binary file alone gives a message and false, so the
    // status stays as the results make it.
    for (const TextProblem& p : report.problems) {
        if (p.reason == "binary") {
            complain(p.label + ": binary file skipped");
        } else {
            complain(p.label + ": " + p.reason);
            unreadable = true;
        }
    }
    return unreadable;
}

SequenceOptions sequenceOptions(const CommandLine& line) {
    SequenceOptions options;
    options.n = line.n;
    // A minCount of 0 means not given and keeps the default of SequenceOptions; n is copied as it
    // is.
    if (line.minCount > 0) options.minCount = line.minCount;
    return options;
}

// The partial counts of the files, for merge.
int partial(const CommandLine& line) {
    // run sends only Rank, Index and Ngrams here, so the last name needs no test. merge compares
    // these same words to choose its writer, and they must stay alike in both places.
    const char* analysis = line.analysis == Analysis::Rank ? "rank" : line.analysis == Analysis::Index ? "index" : "ngrams";
    return reportProblems(writePartial(runOf(line), {analysis, sequenceOptions(line)}, line.from, writeOut)) ? TROUBLE
                                                                                                             : RESULT;
}

int wordList(const CommandLine& line) {
    const AnalysisRun run = runOf(line);
    const WordList list = line.analysis == Analysis::Rank ? writeRank(run, line.form, writeOut)
                                                          : writeIndex(run, line.form, writeOut);
    // The list is already written when the problems are reported: an unreadable text gives status
    // 2 together with the results of the other texts.
    return reportProblems(list.report) ? TROUBLE : RESULT;
}

// The lists of partial counts merged: the bytes of one run over their texts.
int merge(const CommandLine& line) {
    // The files here are partial counts, not texts, so runOf is not used: the word options and
    // texts come from the merged partials, and only the thread count is set from this command
    // line. The writers get the merged counts by pointer, so merged must live until they return.
    MergedPartials merged = mergePartials(line.files);
    merged.run.threads = line.threads > 0 ? line.threads : usableCpus();
    if (merged.of.analysis == "ngrams")
        writeSequences(merged.run, merged.of.sequences, line.form, writeOut, &merged.sequences);
    else if (merged.of.analysis == "index")
        writeIndex(merged.run, line.form, writeOut, &merged.counted);
    else
        writeRank(merged.run, line.form, writeOut, &merged.counted);
    return RESULT;
}

// In text order the records are written as the hits are found; the text
// form (its heading first) and the other orders keep the hits compact.
KwicSearch keywordsInTextOrder(const AnalysisRun& run, const CommandLine& line) {
    // The writer is started before the first text is read, so no text's form is known yet and a
    // default TextForm is given, unlike in the table path, which uses firstForm.
    TableWriter out(line.form, standardOutputForm({}), KWIC_COLUMNS, writeOut);
    out.start({});
    std::vector<std::string> fields;
    // The callback refills the one fields vector for each hit, which spares an allocation per
    // record but requires the hits to be delivered one at a time. The order is start, the records,
    // then finish.
    KwicSearch search = searchTexts(run, line.terms, [&](const KwicHit& hit) {
        kwicRecord(run.texts[hit.text].label, hit, fields);
        out.record(fields);
    });
    out.finish();
    return search;
}

int sequences(const CommandLine& line) {
    const WordList list = writeSequences(runOf(line), sequenceOptions(line), line.form, writeOut);
    return reportProblems(list.report) ? TROUBLE : RESULT;
}

int keyWords(const CommandLine& line) {
    const AnalysisRun target = runOf(line);
    // The reference corpus is run from a copy of the command line with only the files exchanged,
    // so the same word options and stop list apply to both sides and their counts can be compared.
    CommandLine referenceLine = line;
    referenceLine.files = line.references;
    const KeynessResult result = keyness(target, runOf(referenceLine));
    // The cast takes line.sort as the number of a KeynessOrder, so the parser's sort numbers and
    // that enum must keep the same order. collocates and dispersion rely on the like for their own
    // enums.
    writeKeyness(result, static_cast<KeynessOrder>(line.sort), line.form, standardOutputForm(result.report.firstForm), writeOut);
    return reportProblems(result.report) ? TROUBLE : RESULT;
}

int collocates(const CommandLine& line) {
    CollocateOptions options;
    options.left = line.left;
    options.right = line.right;
    if (line.minCount > 0) options.minTogether = line.minCount;
    const CollocatesResult result = collocatesOf(runOf(line), line.terms, options);
    writeResult(collocatesTable(result, static_cast<CollocateOrder>(line.sort)), line.form, result.report.firstForm);
    // Trouble is tested before the hits: with one unreadable text and no hits the status is 2, not
    // 1, since the missing text might have held a hit.
    if (reportProblems(result.report)) return TROUBLE;
    return result.hits == 0 ? NOTHING_FOUND : RESULT;
}

int dispersion(const CommandLine& line) {
    const DispersionResult result = dispersionOf(runOf(line), line.terms);
    writeResult(dispersionTable(result, static_cast<DispersionOrder>(line.sort)), line.form, result.report.firstForm);
    if (reportProblems(result.report)) return TROUBLE;
    return result.hits == 0 ? NOTHING_FOUND : RESULT;
}

int keywords(const CommandLine& line) {
    const AnalysisRun run = runOf(line);
    KwicSearch search;
    // A table written at the end needs all hits in memory, so the streaming path is taken whenever
    // order and form allow it. Text order as TSV streams; text order in the text form, or another
    // order in any form, goes through kwicTable.
    if (line.order == KwicOrder::Text && line.form != TableForm::Text) {
        search = keywordsInTextOrder(run, line);
    } else {
        KwicResult result = searchTexts(run, line.terms);
        writeResult(kwicTable(result, line.order), line.form, result.search.report.firstForm);
        search = std::move(result.search);
    }
    if (reportProblems(search.report)) return TROUBLE;
    return search.hits == 0 ? NOTHING_FOUND : RESULT;
}

// The re-flowed text, in the input's encoding and line-end form.
int format(const CommandLine& line) {
    // Only the first file is read.
    const std::string path = line.files.empty() ? "-" : line.files[0];
    std::unique_ptr<TextInput> source;
    try {
        source = openText(path);
    } catch (const ReadFailure& failure) {
        throw ReadFailure{path + ": " + failure.reason};
    }
    TextReader reader(std::move(source));
    // Tested before the first piece is taken, so nothing of a binary file is written; as in
    // reportProblems, skipping one is not trouble.
    if (reader.binary()) {
        complain(path + ": binary file skipped");
        return RESULT;
    }
    ResultTable table;
    // Reflow hands each finished line to this callback, which copies it into a row because a
    // string_view does not own its bytes. The lambda refers to table, so table must outlive
    // reflow.
    Reflow reflow(line.width, [&table](std::string_view out) { table.rows.push_back({std::string(out)}); });
    TextPiece piece;
    while (reader.next(piece)) reflow.add(piece.text, piece.lineGoesOn);
    // Releases the lines still held back for more words; without it the end of the text could be
    // missing from the table.
    reflow.finish();
    writeTable(table, TableForm::Text, reader.form(), writeOut);
    return RESULT;
}

int codes(const CommandLine& line) {
    const bool segmentsOf = line.analysis == Analysis::Codes;
    const std::string name = segmentsOf ? "codes" : "cooccur";
    if (line.files.empty()) throw UsageError{name + " needs its texts after --"};
    // A text's codings are in the code file beside it, which standard input has not.
    if (std::find(line.files.begin(), line.files.end(), "-") != line.files.end())
        throw UsageError{name + " reads the code files of texts: standard input has none"};
    // Without a term the pattern "*" takes in all codes.
    const std::string pattern = line.terms.empty() ? "*" : line.terms[0];
    const CodedSegments segments = segmentsOf ? codedSegments(pattern, line.files) : codeCooccurrence(pattern, line.files);
    writeResult(segments.table, line.form, TextForm{LineEnds::Lf, true});
    for (const std::string& problem : segments.problems) complain(problem);
    if (segments.unreadable) return TROUBLE;
    // Nothing found is judged by the records; a heading alone does not count.
    return segments.table.records.empty() ? NOTHING_FOUND : RESULT;
}

// Standard input read from the terminal looks like a hang: say so, and for
// kwic, whose files follow "--", what was likely meant.
void hintAtStandardInput(const CommandLine& line) {
    // Called when no file is named; a pipe or a redirected file gets no hint, nor does a "-" the
    // user typed. The hint goes to standard error and so stays out of the results.
    if (!textFiles().standardInputIsTerminal()) return;
    const bool kwic = line.analysis == Analysis::Kwic;
    complain(std::string("reading standard input (end with Ctrl+D)") +
             (kwic ? "; did you mean 'kxtext kwic TERM -- FILE'?" : ""));
}

int run(const CommandLine& line) {
    switch (line.analysis) {
        case Analysis::Rank:
        // Only the word counts and the sequences look at the partial flag, because those are the
        // kinds that merge can put together again.
        case Analysis::Index: return line.partial ? partial(line) : wordList(line);
        case Analysis::Kwic: return keywords(line);
        case Analysis::Format: return format(line);
        case Analysis::Codes:
        case Analysis::Cooccur: return codes(line);
        case Analysis::Ngrams: return line.partial ? partial(line) : sequences(line);
        case Analysis::Keyness: return keyWords(line);
        case Analysis::Collocates: return collocates(line);
        case Analysis::Dispersion: return dispersion(line);
        case Analysis::Merge: return merge(line);
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn when a new Analysis lacks its case.
    return TROUBLE;
}

}  // namespace

int runKxtext(const std::vector<std::string>& arguments) {
    // Done before the parse, so that the help text goes through the filter as well.
    if (textFiles().standardOutputIsTerminal()) terminalFilter().emplace(true, localeIsUtf8());
    try {
        const CommandLine line = parseCommandLine(arguments);
        if (line.help) {
            writeOut(USAGE);
            return RESULT;
        }
        if (line.version) {
            writeOut("kxtext (KOVEX) 1.0\n");
            return RESULT;
        }
        if (line.files.empty() && line.analysis != Analysis::Codes && line.analysis != Analysis::Cooccur)
            hintAtStandardInput(line);
        const int status = run(line);
        // Skipped when run throws: a failed run ends without what the filter still holds.
        endOutput();
        return status;
    } catch (const UsageError& error) {
        complain(error.message);
        std::cerr << "Try 'kxtext --help' for more information.\n";
    } catch (const ReadFailure& failure) {
        complain(failure.reason);
    } catch (const OutputFailure& failure) {
        // Returns 141 with no message. The other failures caught here fall through to the single
        // return of TROUBLE at the end.
        if (failure.error == EPIPE) return READER_GONE;
        complain("standard output: " + systemErrorWords(failure.error));
    } catch (const RunError& error) {
        complain(error.note.empty() ? plainErrorWords(error) : error.note);
    } catch (const std::bad_alloc&) {
        complain(plainErrorWords(RunError{OUT_OF_MEMORY, __LINE__}));
    }
    return TROUBLE;
}

}  // namespace kx
