/*
 * Turns a typed line into host paths with labels. findTexts sends each word to findPattern or
 * findName, depending on a wildcard in its base; findOneText hands the whole line to findName.
 * Both lookups walk the folders of foldersFor in order and stop at the first with a hit, so an
 * earlier folder hides later ones. A word that finds nothing ends the whole set with TextSetFault.
 */
#include "analysis/text_set.h"

#include <algorithm>
#include <set>

#include "console/name_case.h"
#include "console/text_files.h"
#include "console/utf8_lines.h"
#include "host/host_names.h"

namespace kx {
namespace {

constexpr const char* NONE = "None";

struct Folder {
    Text path;   // program form, empty or ending in '/'
    Text label;  // what references show before the name, empty for none
};

Text withSlash(Text path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool unset(const Text& text) { return text.empty() || sameNameIgnoringCase(text, NONE); }

// Where a name is looked up: the folder it names, else the current folder
// and the supplemental paths.
std::vector<Folder> foldersFor(const NameParts& name, const Settings& settings) {
    // A name with a folder of its own is sought there alone, and its label repeats that folder as
    // typed.
    if (!name.directory.empty()) return {{name.directory, name.directory}};
    std::vector<Folder> folders{{"", ""}};
    for (const SupplementalPath& pair : settings.supplementalPaths) {
        if (unset(pair.path)) continue;
        const Text path = withSlash(pair.path);
        // Path "/data/x" with prompt "Corpus" becomes {"/data/x/", "Corpus/"}; without a prompt
        // the path is its own label.
        folders.push_back({path, unset(pair.prompt) ? path : withSlash(pair.prompt)});
    }
    return folders;
}

bool hasWildcards(const Text& name) { return name.find_first_of("*?") != Text::npos; }

std::string hostBase(const std::string& host) {
    const auto slash = host.rfind('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

NamedText namedText(const Folder& folder, const std::string& host) {
    return {encodeUtf8Line(folder.label) + hostBase(host), host};
}

// A named text must be readable now; its reason in words otherwise.
void checkReadable(const Text& typed, const std::string& host) {
    try {
        // Opened only to provoke the failure; the opened text is dropped at once.
        openText(host);
    } catch (const ReadFailure& failure) {
        throw TextSetFault{typed + ": " + failure.reason};
    }
}

std::vector<NamedText> findName(const Text& typed, const NameParts& name, const Settings& settings) {
    for (const Folder& folder : foldersFor(name, settings)) {
        const std::string host = textFiles().entryMeant(folder.path + name.base);
        if (!textFiles().hasEntry(host)) continue;
        // An entry that exists but cannot be read throws here; later folders are not tried in its
        // place.
        checkReadable(typed, host);
        return {namedText(folder, host)};
    }
    throw TextSetFault{typed + ": not found"};
}

std::vector<NamedText> findPattern(const Text& typed, const NameParts& name, const Settings& settings) {
    for (const Folder& folder : foldersFor(name, settings)) {
        auto entries = textFiles().folderEntries(hostName(folder.path));
        // A folder that gives no listing is passed over like one without a match.
        if (!entries) continue;
        std::sort(entries->begin(), entries->end());
        std::vector<NamedText> found;
        for (const std::string& entry : *entries) {
            const std::string host = hostName(folder.path) + entry;
            // The pattern is held against the shown name, while the path keeps the host's. Matches
            // are not opened here, so an unreadable one raises no fault yet.
            if (matchesWildcards(name.base, shownName(entry)) && textFiles().isRegularFile(host))
                found.push_back(namedText(folder, host));
        }
        if (!found.empty()) return found;
    }
    throw TextSetFault{"No text matches " + typed};
}

}  // namespace

std::vector<Text> splitAtBlanks(const Text& typed) {
    std::vector<Text> words;
    std::size_t at = 0;
    while ((at = typed.find_first_not_of(' ', at)) != Text::npos) {
        // After the last word find gives npos, which min turns into the end of the line.
        const std::size_t end = std::min(typed.find(' ', at), typed.size());
        words.push_back(typed.substr(at, end - at));
        at = end;
    }
    return words;
}

std::vector<NamedText> findTexts(const Text& typed, const Settings& settings) {
    std::vector<NamedText> texts;
    std::set<std::string> seen;
    for (const Text& word : splitAtBlanks(typed)) {
        const NameParts name = splitName(word);
        auto found = hasWildcards(name.base) ? findPattern(word, name, settings) : findName(word, name, settings);
        // Duplicates are told by host path, and the first keeps its place and label: "b.txt *.txt"
        // puts b.txt ahead of the other matches.
        for (NamedText& text : found)
            if (seen.insert(text.path).second) texts.push_back(std::move(text));
    }
    // Only a line without words gets here empty, since both lookups return at least one text or
    // throw.
    if (texts.empty()) throw TextSetFault{"No text named"};
    return texts;
}

NamedText findOneText(const Text& typed, const Settings& settings) {
    if (hasWildcards(typed)) throw TextSetFault{"Name one text, without * or ?"};
    return findName(typed, splitName(typed), settings).front();
}

}  // namespace kx
