/*
 * Turns the argument list into a CommandLine, or throws UsageError with the reason. Help and
 * version are looked for first, then the first argument names the analysis, and that choice
 * decides which options are accepted and what the operands mean. Options and operands may be mixed
 * up to "--"; what follows it are files. Checks that need the whole line, such as a missing term
 * or options that need each other, come after the loop.
 */
#include "kxtext/command_line.h"

#include <charconv>

#include "analysis/search_terms.h"

namespace kx {

const char* const USAGE =
    "Usage: kxtext rank [OPTION]... [FILE]...\n"
    "       kxtext index [OPTION]... [FILE]...\n"
    "       kxtext kwic [OPTION]... TERM... [-- FILE...]\n"
    "       kxtext format [-w WIDTH] [FILE]\n"
    "       kxtext codes [CODE] -- FILE...\n"
    "       kxtext cooccur [CODE] -- FILE...\n"
    "       kxtext ngrams [-n N] [--min-count N] [OPTION]... [FILE]...\n"
    "       kxtext keyness --reference FILE [--reference FILE]... [OPTION]... -- FILE...\n"
    "       kxtext collocates [--window L,R] [--min-count N] [OPTION]... TERM... -- FILE...\n"
    "       kxtext dispersion [OPTION]... TERM... -- FILE...\n"
    "       kxtext rank|index|ngrams --partial [--from N] [OPTION]... [FILE]...\n"
    "       kxtext merge [--text|--csv] PARTIAL...\n"
    "Word lists, keyword in context, re-flow and coded segments of texts, as TSV.\n"
    "\n"
    "  --stop FILE    leave out the words of FILE\n"
    "  --min N        only words of at least N characters\n"
    "  --case         case counts: \"The\" and \"the\" are two words\n"
    "  --numbers      numbers are words\n"
    "  --fold simple|full  case folding: simple (default; \"daß\" and \"dass\" are\n"
    "                 two words) or Unicode's full folding (one word)\n"
    "  --sort K       kwic: 1 text, 2 keyword and right, 3 keyword and left;\n"
    "                 keyness: 1 G2, 2 log ratio; collocates: 1 G2, 2 MI, 3 t,\n"
    "                 4 logDice, 5 together; dispersion: 1 text, 2 hits, 3 per 10 000\n"
    "  -w WIDTH       format width, 20 to 79 (default 60)\n"
    "  -n N           ngrams: words in a sequence, 2 to 6 (default 2)\n"
    "  --min-count N  ngrams: the least count shown (default 2); collocates: the\n"
    "                 least co-occurrence (default 3)\n"
    "  --window L,R   collocates: words to the left and right (default 5,5)\n"
    "  --reference FILE  keyness: a reference text (the others are the target)\n"
    "  --partial      rank, index, ngrams: write the partial counts of these files,\n"
    "                 for merge\n"
    "  --from N       the first FILE's position in the whole run (default 1)\n"
    "  -j N           count with at most N threads\n"
    "  --csv          comma-separated values for spreadsheets, instead of TSV\n"
    "  --text         the text form, as the modules show it, instead of TSV\n"
    "  --help, --version\n"
    "With no FILE, or FILE -, standard input is read.\n"
    "Exit status: 0 for a result, 1 when kwic, codes or cooccur find nothing,\n"
    "2 for a usage error or a file that could not be read.\n";

namespace {

[[noreturn]] void usage(std::string message) { throw UsageError{std::move(message)}; }

// Takes decimal digits only: from_chars skips no spaces and, for an unsigned type, accepts no
// sign. The comparison of `end` refuses trailing text, so "12x" fails, as does an empty value. A
// number too large for size_t comes back as an error, not wrapped round, and both bounds are
// inclusive.
std::size_t numberOf(const std::string& option, const std::string& text, std::size_t low, std::size_t high) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        usage("bad value for " + option + ": '" + text + "'");
    return value;
}

Analysis analysisNamed(const std::string& name) {
    if (name == "rank") return Analysis::Rank;
    if (name == "index") return Analysis::Index;
    if (name == "kwic") return Analysis::Kwic;
    if (name == "format") return Analysis::Format;
    if (name == "codes") return Analysis::Codes;
    if (name == "cooccur") return Analysis::Cooccur;
    if (name == "ngrams") return Analysis::Ngrams;
    if (name == "keyness") return Analysis::Keyness;
    if (name == "collocates") return Analysis::Collocates;
    if (name == "dispersion") return Analysis::Dispersion;
    if (name == "merge") return Analysis::Merge;
    usage("unknown analysis '" + name + "'");
}

// --fold's value: whether folding is full.
bool foldingNamed(const std::string& name) {
    if (name != "simple" && name != "full") usage("bad value for --fold: '" + name + "' (simple or full)");
    return name == "full";
}

// Which options each analysis takes.
bool takesWordOptions(Analysis a) {
    return a != Analysis::Format && a != Analysis::Codes && a != Analysis::Cooccur && a != Analysis::Merge;
}

// The analyses whose counts can be made in parts and merged.
bool takesPartial(Analysis a) { return a == Analysis::Rank || a == Analysis::Index || a == Analysis::Ngrams; }

// Whether the operands before "--" are terms.
bool takesTerms(Analysis a) { return a == Analysis::Kwic || a == Analysis::Collocates || a == Analysis::Dispersion; }

// The highest --sort key of an analysis; 0 where it takes none.
std::size_t sortKeys(Analysis a) {
    // The result is used twice by the parser: above 0 it lets --sort through at all, and it is
    // then the upper bound of the value. An analysis that gains a sort key needs its number raised
    // here.
    switch (a) {
        case Analysis::Kwic: return 3;
        case Analysis::Keyness: return 2;
        case Analysis::Collocates: return 5;
        case Analysis::Dispersion: return 3;
        default: return 0;
    }
}

// --window's value, "L,R": words to the left and to the right.
void windowOf(const std::string& text, CommandLine& line) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) usage("bad value for --window: '" + text + "' (left,right)");
    line.left = numberOf("--window", text.substr(0, comma), 0, 100);
    // The second number is all that follows the first comma, so "1,2,3" is refused: "2,3" is no
    // number. "5," fails on its empty right side.
    line.right = numberOf("--window", text.substr(comma + 1), 0, 100);
    // One side may be 0, as in "0,3", but not both.
    if (line.left + line.right == 0) usage("bad value for --window: '" + text + "' (an empty window)");
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::size_t i = 0;
    // This pass runs before anything is checked, so --help works beside a wrong option or with no
    // analysis named. It stops at "--", after which "--help" is a file name.
    for (const std::string& a : arguments) {
        if (a == "--help") line.help = true;
        if (a == "--version") line.version = true;
        if (a == "--") break;
    }
    if (line.help || line.version) return line;
    if (arguments.empty()) usage("no analysis named");
    // `i` now stands on the second argument; from here the loop and `value` share it.
    line.analysis = analysisNamed(arguments[i++]);
    std::vector<std::string> operands;
    bool afterDashes = false;
    // Takes the next argument whatever it looks like and moves `i` past it, so the loop never sees
    // it as an option: "--stop --csv" names a stop list "--csv". The reference stays good because
    // `arguments` is not changed.
    const auto value = [&](const std::string& option) -> const std::string& {
        if (i >= arguments.size()) usage(option + " needs a value");
        return arguments[i++];
    };
    while (i < arguments.size()) {
        const std::string& a = arguments[i++];
        // A lone "-" and an empty argument count as operands. Once "--" is passed everything is a
        // file, a second "--" included.
        if (afterDashes || a == "-" || a.empty() || a[0] != '-') {
            (afterDashes ? line.files : operands).push_back(a);
            continue;
        }
        if (a == "--") {
            afterDashes = true;
        } else if (a == "--text" || a == "--csv") {
            const TableForm form = a == "--text" ? TableForm::Text : TableForm::Csv;
            // Giving the same form twice is accepted; only two different ones clash.
            if (line.form != TableForm::Tsv && line.form != form) usage("--text and --csv ask for two forms");
            line.form = form;
        } else if (a == "-j") {
            line.threads = static_cast<unsigned>(numberOf(a, value(a), 1, 1024));
        } else if (a == "--partial" && takesPartial(line.analysis)) {
            line.partial = true;
        } else if (a == "--from" && takesPartial(line.analysis)) {
            line.from = numberOf(a, value(a), 1, UINT32_MAX);
        } else if (a == "-w" && line.analysis == Analysis::Format) {
            line.width = numberOf(a, value(a), 20, 79);
        } else if (a == "-n" && line.analysis == Analysis::Ngrams) {
            line.n = numberOf(a, value(a), 2, 6);
        } else if (a == "--min-count" && (line.analysis == Analysis::Ngrams || line.analysis == Analysis::Collocates)) {
            line.minCount = numberOf(a, value(a), 1, SIZE_MAX);
        } else if (a == "--window" && line.analysis == Analysis::Collocates) {
            windowOf(value(a), line);
        } else if (a == "--reference" && line.analysis == Analysis::Keyness) {
            // Each use adds a text, whereas for options with a single value, such as --stop, the
            // last use wins.
            line.references.push_back(value(a));
        } else if (a == "--sort" && sortKeys(line.analysis) > 0) {
            line.sort = static_cast<unsigned>(numberOf(a, value(a), 1, sortKeys(line.analysis)));
            // The key is cast straight to the enum, so KwicOrder's values must agree with keys 1
            // to 3.
            if (line.analysis == Analysis::Kwic) line.order = static_cast<KwicOrder>(line.sort);
        } else if (takesWordOptions(line.analysis) && a == "--stop") {
            line.stopList = value(a);
        } else if (takesWordOptions(line.analysis) && a == "--min") {
            line.words.minLength = numberOf(a, value(a), 1, 1000000);
        } else if (takesWordOptions(line.analysis) && a == "--case") {
            line.words.caseCounts = true;
        } else if (takesWordOptions(line.analysis) && a == "--numbers") {
            line.words.numbers = true;
        } else if (takesWordOptions(line.analysis) && a == "--fold") {
            line.words.fullFolding = foldingNamed(value(a));
        } else {
            usage("unknown option '" + a + "'");
        }
    }
    if (takesTerms(line.analysis)) {
        // Every operand before "--" holds terms, as a module's entry does; the files follow it.
        for (const std::string& operand : operands)
            for (std::string& term : splitTerms(operand)) line.terms.push_back(std::move(term));
        if (line.terms.empty()) usage(arguments[0] + " needs a term");
        // Returning here keeps the operands out of `files`, which holds only what followed "--".
        // The checks below concern options and analyses that cannot occur with terms.
        return line;
    }
    if (line.analysis == Analysis::Keyness && line.references.empty()) usage("keyness needs --reference FILE");
    // The value is compared with the default, so an explicit "--from 1" passes without --partial.
    if (line.from != 1 && !line.partial) usage("--from needs --partial");
    if (line.partial && line.form != TableForm::Tsv) usage("--partial writes one form: no --text or --csv");
    switch (line.analysis) {
        case Analysis::Codes:
        case Analysis::Cooccur:
            // With no operand `terms` stays empty; with one it is kept whole, not split as terms
            // are.
            if (operands.size() > 1) usage(arguments[0] + " takes one code or pattern before --");
            line.terms = operands;
            break;
        case Analysis::Merge:
            // Operands stood before "--", so they go in front to keep the order typed: "merge a b
            // -- c" gives a, b, c.
            line.files.insert(line.files.begin(), operands.begin(), operands.end());
            if (line.files.empty()) usage("merge needs partial counts");
            break;
        case Analysis::Format:
            line.files.insert(line.files.begin(), operands.begin(), operands.end());
            // Counted after joining, so "format a -- b" is refused as well.
            if (line.files.size() > 1) usage("format takes one file");
            break;
        default:
            // With neither operands nor files the list stays empty, which stands for standard
            // input.
            line.files.insert(line.files.begin(), operands.begin(), operands.end());
    }
    return line;
}

}  // namespace kx
