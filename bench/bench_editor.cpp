// The real edkx in a pseudo-terminal: time from start to the first editing
// screen, and the bytes it writes to the terminal for one key.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string SETTINGS =
    " 15 \r\n 1 \r\n 0 \r\n 3 \r\n 14 \r\n 1 \r\n 1 \r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
    "None\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\nedkx.exe\r\n";
const std::string EDITING_SCREEN = "ESC:quit/save";
const std::string DOWN = "\x1b[B";
const std::string UP = "\x1b[A";
const std::string PAGE_DOWN = "\x1b[6~";
const std::string PAGE_UP = "\x1b[5~";
constexpr int QUIET_MS = 30;
constexpr int PATIENCE_MS = 10000;

fs::path editorProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "edkx"; }

// A folder with Kx.Set and "text.txt": `lines` numbered lines, then zeros up to
// `size` bytes as a sparse tail the editor never needs to read.
class Folder {
public:
    Folder(int lines, std::uintmax_t size) {
        std::string pattern = (fs::temp_directory_path() / "kx-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::ofstream(path_ / "Kx.Set", std::ios::binary) << SETTINGS;
        std::ofstream text(path_ / "text.txt", std::ios::binary);
        for (int i = 1; i <= lines; ++i) text << "line " << i << " of the benchmark text\r\n";
        text.close();
        if (size > fs::file_size(path_ / "text.txt")) fs::resize_file(path_ / "text.txt", size);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// edkx on an 80x25 pseudo-terminal, started in `folder`.
class EditorOnPty {
public:
    explicit EditorOnPty(const fs::path& folder) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        const std::string slave = ptsname(master_);
        const std::string program = editorProgram().string();
        child_ = fork();
        if (child_ == 0) runChild(slave, folder, program);
        if (child_ < 0) throw std::runtime_error("fork failed");
    }
    ~EditorOnPty() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
    }

    void send(const std::string& bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write to pty failed");
    }

    // Reads until `text` has been seen; returns everything read.
    std::string readUntil(const std::string& text) {
        std::string seen;
        while (seen.find(text) == std::string::npos)
            if (!readSome(seen, PATIENCE_MS)) throw std::runtime_error("edkx never showed " + text);
        return seen;
    }

    // Reads what arrives until the terminal has been quiet for a moment; the
    // wait for the first bytes goes to `firstBytes` when given.
    std::string readUntilQuiet(std::chrono::duration<double>* firstBytes = nullptr) {
        std::string seen;
        const auto start = std::chrono::steady_clock::now();
        if (!readSome(seen, PATIENCE_MS)) return seen;
        if (firstBytes) *firstBytes = std::chrono::steady_clock::now() - start;
        while (readSome(seen, QUIET_MS)) {
        }
        return seen;
    }

    // Escape ends the editor; a long file is not written.
    void quit() {
        send("\x1b");
        readUntilQuiet();
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

private:
    [[noreturn]] static void runChild(const std::string& slave, const fs::path& folder, const std::string& program) {
        setsid();
        const int fd = open(slave.c_str(), O_RDWR);
        if (fd < 0) _exit(127);
        ioctl(fd, TIOCSCTTY, 0);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ioctl(fd, TIOCSWINSZ, &size);
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        if (fd > 2) close(fd);
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    bool readSome(std::string& into, int timeoutMs) {
        pollfd waiting{master_, POLLIN, 0};
        if (poll(&waiting, 1, timeoutMs) <= 0) return false;
        char buffer[65536];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t child_ = -1;
};

// Choice 2, the name, Enter, until the help rows are on the screen.
void openTheText(EditorOnPty& editor) {
    editor.readUntil("Press Choice Number");
    editor.send("2");
    editor.send("text.txt\r");
    editor.readUntil(EDITING_SCREEN);
}

void startToEditingScreen(benchmark::State& state, int lines, std::uintmax_t size) {
    Folder folder(lines, size);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        EditorOnPty editor(folder.path());
        openTheText(editor);
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        editor.quit();
    }
}
BENCHMARK_CAPTURE(startToEditingScreen, file_of_2001_lines, 2001, 0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startToEditingScreen, file_of_1_GB, 3000, std::uintmax_t{1} << 30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bytes the terminal receives for `key`, timed from the key to the first of
// them; `back` undoes the key between iterations.
void bytesForKey(benchmark::State& state, const std::string& key, const std::string& back) {
    Folder folder(2001, 0);
    EditorOnPty editor(folder.path());
    openTheText(editor);
    editor.readUntilQuiet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::chrono::duration<double> latency{};
        editor.send(key);
        bytes += editor.readUntilQuiet(&latency).size();
        state.SetIterationTime(latency.count());
        editor.send(back);
        editor.readUntilQuiet();
    }
    state.counters["terminal_bytes_per_key"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    editor.quit();
}
BENCHMARK_CAPTURE(bytesForKey, down, DOWN, UP)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bytesForKey, page_down, PAGE_DOWN, PAGE_UP)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
