/*
 * Runs the download manager in a separate process, so that it can be killed, cut off from Wi-Fi or
 * started again as a real program would be. Probe starts that process, sends it commands through
 * one pipe and gathers its reports through another. The tests prepare or inspect the documents
 * folder from outside, and compare three things: the probe's reports, the queue and data files on
 * disk, and the request log of the local HTTP server. A folder outlives the probes that use it,
 * which is how a second run takes up what the first one left.
 */
#include "platform/host/HostFiles.h"
#include "support/BuildPaths.h"
#include "support/HttpServerTest.h"

#include "DownloadTestHelpers.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program. It hands the test's own
// environment to the probe.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// One run of tests/tools/download_probe: its standard input takes commands,
// its standard output is collected.
class Probe {
public:
    explicit Probe(const std::vector<std::string>& arguments)
    {
        int input[2], output[2];
        // Close-on-exec keeps the pipe ends out of the probe, apart from the two copied to its
        // standard streams. Otherwise it would hold the writing end of its own input and could not
        // see that input end.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        std::string program = BuildPaths::binaryDir() + "/download_probe";
        // The array only points into program and arguments, both of which outlive the spawn call.
        // posix_spawn wants non-const pointers and a null pointer at the end.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies made by dup2 do not inherit close-on-exec, so streams 0 and 1 survive the
        // start of the program.
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // posix_spawn returns an error number and not -1, so any value but 0 is a failure. The pid
        // is then set to -1, which the other methods test for.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The test gives up the probe's ends. If it kept the writing end of the output, the
        // reading end would not report the end of the stream after the probe exits.
        close(input[0]);
        close(output[1]);
        in_ = input[1];
        out_ = output[0];
    }
    ~Probe()
    {
        // A probe still running, after a time-out or a failed assertion, is ended and reaped here.
        // One already reaped must not be signalled, since its pid may belong to another process by
        // then.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0)
            close(in_);
        if (out_ >= 0)
            close(out_);
    }

    void send(const std::string& line)
    {
        // The newline ends the command. A short write would leave half a command, so the full
        // length is checked.
        std::string text = line + "\n";
        EXPECT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Waits for the probe to end by itself; its exit code, or -1 on a time-out.
    int wait(std::chrono::milliseconds limit = 30s)
    {
        if (pid_ <= 0) {
            ADD_FAILURE() << "the download probe did not start (is download_probe built?)";
            return -1;
        }
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // The pipe is emptied while waiting, because a probe that filled it would block on its
            // output and not reach its end.
            collect();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // Picks up what was written between the last look at the pipe and the exit.
                collect();
                // Death by a signal is reported as a shell does, 128 plus the signal: 137 for
                // SIGKILL.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(5ms);
        }
        // The process is left running on a time-out; the destructor ends it.
        return -1;
    }
    void killHard()
    {
        // A probe that did not start has no process: kill(-1) would end every
        // process this user may signal.
        if (pid_ <= 0)
            return;
        // SIGKILL cannot be caught, so the probe gets no chance to save or tidy up. After waitpid
        // it is gone and the files it wrote can be read without a race.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exited_ = true;
    }
    // What the probe's delegate was told, one line each (the log also
    // writes to standard output).
    std::string output()
    {
        collect();
        std::string reports;
        size_t start = 0;
        while (start < output_.size()) {
            size_t end = output_.find('\n', start);
            // The newline stays with its line; a last line without one runs to the end of the
            // text.
            end = end == std::string::npos ? output_.size() : end + 1;
            std::string line = output_.substr(start, end - start);
            // rfind with position 0 can only match at the start, so this tests for a prefix
            // without searching the line.
            if (line.rfind("finished ", 0) == 0 || line.rfind("failed ", 0) == 0 || line.rfind("refused ", 0) == 0)
                reports += line;
            start = end;
        }
        return reports;
    }

private:
    void collect()
    {
        // A timeout of 0 makes poll return at once, so this takes only what is ready. POLLHUP
        // counts too, because data may remain after the probe has closed its end. For a descriptor
        // of -1, poll reports nothing.
        pollfd p{out_, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
            char buffer[4096];
            ssize_t got = read(out_, buffer, sizeof buffer);
            // At the end of the stream poll keeps reporting POLLHUP, and without this exit the
            // loop would not end.
            if (got <= 0)
                break;
            output_.append(buffer, static_cast<size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    // Set once the process has been reaped; from then on the pid must not be used.
    bool exited_ = false;
    std::string output_;
};

// The condition is tested before the clock, so it is tried at least once. It may sleep by itself,
// so the limit can be overrun by one call.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Looks at the first record only. -1 means no readable queue or no record, which keeps it apart
// from a record that has loaded 0 bytes.
long queuedBytesLoaded(const std::string& docs)
{
    QueueFile queue = QueueFile::read(docs);
    if (!queue.valid || queue.entries.empty())
        return -1;
    return strtol(queue.entries[0]["bytesLoaded"].c_str(), nullptr, 10);
}

size_t countOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    // The search moves on by one character, so overlapping matches are counted as well.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class DownloadProbeTest : public HttpServerTest {
protected:
    // Puts the documents folder and network mode that each run needs in front of the test's own
    // arguments.
    std::vector<std::string> args(std::vector<std::string> more, const std::string& mode = "wifi")
    {
        std::vector<std::string> all{"--documents", docs.path(), "--mode", mode};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    // Any entry left in the temporary folder, file or folder, makes this false.
    bool noTempSubfolders()
    {
        std::vector<HostFiles::Entry> entries;
        HostFiles::list(docs.file("download_manager_temp") + "/", entries);
        return entries.empty();
    }

    TempDir docs;
};

} // namespace

TEST_F(DownloadProbeTest, WholeFileArrivesAndTheQueueEmpties)
{
    std::string url = server_->url("/bytes/5000000.bin");
    // The save path says .dat, but the URL's .bin decides, so the report names big.bin.
    Probe probe(args({"--add", url, "packs/deep/big.dat"}));
    ASSERT_EQ(probe.wait(), 0);
    EXPECT_EQ(probe.output(), "finished " + url + " " + docs.file("packs/deep/big.bin") + "\n");
    // Compared inside EXPECT_TRUE, so that a failure does not print megabytes of data.
    EXPECT_TRUE(TempDir::read(docs.file("packs/deep/big.bin")) == HttpTestServer::content(0, 5000000));
    QueueFile queue = QueueFile::read(docs.path());
    EXPECT_TRUE(queue.valid);
    EXPECT_TRUE(queue.entries.empty());
    EXPECT_TRUE(noTempSubfolders());
}

TEST_F(DownloadProbeTest, KilledDownloadResumesWhereTheDiskStops)
{
    std::string url = server_->url("/stall/2000000/5000000.bin");
    std::string finalPath = docs.file("big.bin");
    {
        Probe first(args({"--add", url, "big.bin"}));
        // Once the server stalls, the count stops moving.
        long seen = -1;
        ASSERT_TRUE(waitFor([&] {
            long now = queuedBytesLoaded(docs.path());
            // Two equal readings above zero, 300 ms apart, count as settled. The missing record
            // (-1) and a count of 0 do not, or the probe could be killed before it had saved a
            // byte.
            bool settled = now > 0 && now == seen;
            seen = now;
            if (!settled)
                std::this_thread::sleep_for(300ms);
            return settled;
        }));
        first.killHard();
    }
    long loaded = queuedBytesLoaded(docs.path());
    ASSERT_GT(loaded, 0);
    // The recorded count and the partial file must agree after the kill, since the next run
    // continues from that count.
    EXPECT_EQ(fileSizeOf(docs.file("download_manager_temp/big.dtemp")), loaded);

    // Nothing is added this time. The record comes from the saved queue, and the run only attaches
    // a delegate to its final path.
    Probe second(args({"--attach", finalPath}));
    ASSERT_EQ(second.wait(), 0);
    // The request must begin at the first byte not yet stored: with 1500000 loaded, at
    // bytes=1500000-.
    EXPECT_NE(server_->log().find("/stall/2000000/5000000.bin bytes=" + std::to_string(loaded) + "-"),
              std::string::npos)
        << server_->log();
    EXPECT_EQ(second.output(), "finished " + url + " " + finalPath + "\n");
    // Comparing the whole file also checks the seam between the two runs.
    EXPECT_TRUE(TempDir::read(finalPath) == HttpTestServer::content(0, 5000000));
}

TEST_F(DownloadProbeTest, LosingWifiKeepsTheBytesAndResumesWithRange)
{
    std::string url = server_->url("/slow/2000000.bin");
    // The chunk is made large so that the first bytes are still in memory when Wi-Fi is lost.
    Probe probe(args({"--add", url, "slow.bin", "--chunk", "1000000"}));
    ASSERT_TRUE(waitFor([&] { return server_->log().find("/slow/2000000.bin") != std::string::npos; }));
    std::this_thread::sleep_for(400ms);
    probe.send("mode none");
    // The bytes held in memory are written at the next data.
    ASSERT_TRUE(waitFor([&] { return queuedBytesLoaded(docs.path()) > 0; }));
    std::this_thread::sleep_for(300ms);
    long loaded = queuedBytesLoaded(docs.path());
    // Less than one chunk: the bytes were written because of the change of mode, not because a
    // chunk was full.
    EXPECT_LT(loaded, 1000000);
    EXPECT_EQ(fileSizeOf(docs.file("download_manager_temp/slow.dtemp")), loaded);
    // Without Wi-Fi no second request may go out; the one in the log is the original.
    EXPECT_EQ(countOf(server_->log(), "/slow/2000000.bin"), 1u);

    probe.send("mode wifi");
    ASSERT_EQ(probe.wait(), 0);
    EXPECT_NE(server_->log().find("/slow/2000000.bin bytes=" + std::to_string(loaded) + "-"), std::string::npos);
    EXPECT_TRUE(TempDir::read(docs.file("slow.bin")) == HttpTestServer::content(0, 2000000));
}

TEST_F(DownloadProbeTest, ReplyThatDisagreesRestartsAtTheBackOfTheQueue)
{
    std::string mismatch = server_->url("/mismatch/300000.bin");
    std::string other = server_->url("/bytes/1000.bin");
    // The partial file has the 1000 bytes its record claims, so the manager starts with a ranged
    // request.
    docs.write("download_manager_temp/m.dtemp", HttpTestServer::content(0, 1000));
    std::string base = server_->url("/mismatch/");
    docs.write("download_manager_settings.xml",
               queueDocument(queueElement(base, "300000", "bin", "", "m", 1000, 300000) +
                             queueElement(server_->url("/bytes/"), "1000", "bin", "", "o", 0, 0)));
    Probe probe(args({}));
    ASSERT_EQ(probe.wait(), 0);
    std::string log = server_->log();
    // The log ends a request line with its range, or with a dash if it had none. The expected
    // order is the ranged try, then the other file, then the first file again from the start,
    // which shows that its record moved behind the other.
    size_t ranged = log.find("GET /mismatch/300000.bin bytes=1000-");
    size_t second = log.find("GET /bytes/1000.bin -");
    size_t fresh = log.find("GET /mismatch/300000.bin -");
    ASSERT_NE(ranged, std::string::npos) << log;
    EXPECT_LT(ranged, second);
    EXPECT_LT(second, fresh);
    EXPECT_TRUE(TempDir::read(docs.file("m.bin")) == HttpTestServer::content(0, 300000));
    EXPECT_EQ(TempDir::read(docs.file("o.bin")), HttpTestServer::content(0, 1000));
}

TEST_F(DownloadProbeTest, WholeBodyToARangedRequestReplacesTheFile)
{
    // The query ends in x.bin so that the URL as a whole still ends in a usable extension.
    std::string url = server_->url("/bytes/300000?norange=1&f=x.bin");
    docs.write("download_manager_temp/n.dtemp", HttpTestServer::content(0, 5000));
    // A record holds the URL in parts, so it is split after its last slash, just as the manager
    // would do it.
    size_t q = url.rfind('/');
    // The ampersand is escaped for XML and reads back as a plain one, as the server log below
    // shows.
    docs.write("download_manager_settings.xml",
               queueDocument(queueElement(url.substr(0, q + 1), "300000?norange=1&amp;f=x", "bin", "", "n", 5000,
                                          300000)));
    Probe probe(args({"--attach", docs.file("n.bin")}));
    ASSERT_EQ(probe.wait(), 0);
    EXPECT_NE(server_->log().find("norange=1&f=x.bin bytes=5000-"), std::string::npos);
    EXPECT_EQ(probe.output(), "finished " + url + " " + docs.file("n.bin") + "\n");
    // The server sent the whole file in answer to the range. Had the body been appended to the
    // 5000 bytes on disk, the result would be 305000 bytes long.
    EXPECT_TRUE(TempDir::read(docs.file("n.bin")) == HttpTestServer::content(0, 300000));
}

TEST_F(DownloadProbeTest, FailuresAreReportedAndLeaveNoFiles)
{
    struct Case {
        std::string path;
        long freeSpace;  // -1: ask the file system
        std::string reason;
    };
    // In turn: an error status, a body that breaks off, less free space than the 400000 bytes
    // need, and a file beyond the size accepted.
    const Case cases[] = {
        {"/status/404.bin", -1, "Not Found"},
        {"/cut/1000/500000.bin", -1, ""},
        {"/bytes/400000.bin", 1000, "no space"},
        {"/bytes/3000000000.bin", -1, "file too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case has its own folder, so no file or record of an earlier failure can affect it.
        TempDir folder;
        std::string url = server_->url(c.path);
        std::vector<std::string> all{"--documents", folder.path(), "--mode", "wifi", "--add", url, "sub/f.bin"};
        if (c.freeSpace >= 0) {
            all.push_back("--free-space");
            all.push_back(std::to_string(c.freeSpace));
        }
        Probe probe(all);
        // The exit code is 0 after a failed download too; the result is told only by the report
        // line.
        ASSERT_EQ(probe.wait(), 0);
        // An empty reason still leaves the space after the URL, as in the case of the cut body.
        EXPECT_EQ(probe.output(), "failed " + url + " " + c.reason + "\n");
        EXPECT_FALSE(HostFiles::exists(folder.file("sub/f.bin")));
        EXPECT_FALSE(HostFiles::exists(folder.file("download_manager_temp/sub/f.dtemp")));
        // The record goes as well, so a later start would not try the download again.
        EXPECT_TRUE(QueueFile::read(folder.path()).entries.empty());
    }
}

TEST_F(DownloadProbeTest, WithoutWifiAdditionsAreSavedButNotStarted)
{
    std::string url = server_->url("/bytes/1000.bin");
    // The server is shared by the suite: only what it logs from here on counts.
    const size_t logStart = server_->log().size();
    // The queue does not empty without Wi-Fi, so the probe would have no reason to end; --run-for
    // makes it stop.
    Probe probe(args({"--add", url, "later.bin", "--run-for", "300"}, "none"));
    ASSERT_EQ(probe.wait(), 0);
    QueueFile queue = QueueFile::read(docs.path());
    ASSERT_EQ(queue.entries.size(), 1u);
    EXPECT_EQ(queue.entries[0]["saveFileName"], "later");
    EXPECT_EQ(server_->log().find("/bytes/1000.bin", logStart), std::string::npos) << server_->log();
}

TEST_F(DownloadProbeTest, KillsAtAnyInstantLeaveAConsistentQueue)
{
    std::string url = server_->url("/bytes/20000000.bin");
    std::string temp = docs.file("download_manager_temp/k.dtemp");
    // Adding again is refused as a duplicate while the record is queued.
    std::vector<std::string> run = args({"--add", url, "k.bin", "--chunk", "65536"});
    std::string queueFile = docs.file("download_manager_settings.xml");
    // A fixed seed gives the same series of delays in each run. The arithmetic is unsigned, where
    // overflow wraps by definition.
    unsigned seed = 12345;
    for (int round = 0; round < 8; ++round) {
        seed = seed * 1103515245u + 12345u;
        {
            Probe probe(run);
            // Waits from 20 to 419 ms. The upper bits are used because the low bits of such a
            // generator repeat after few steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + (seed >> 16) % 400));
            probe.killHard();
        }
        if (!HostFiles::exists(queueFile))
            continue;  // killed before it started
        QueueFile queue = QueueFile::read(docs.path());
        // Whatever the moment of the kill, the queue file must be readable as a whole and not half
        // written.
        ASSERT_TRUE(queue.valid) << "round " << round;
        if (queue.entries.empty())
            break;  // finished before the kill
        long loaded = strtol(queue.entries[0]["bytesLoaded"].c_str(), nullptr, 10);
        // Between the move into place and the record's removal, the bytes are
        // in the final file.
        long long onDisk = std::max(fileSizeOf(temp), fileSizeOf(docs.file("k.bin")));
        // The record may lag behind the bytes on disk but must not run ahead of them, or a resumed
        // download would skip bytes it never stored. The 0 covers the case where neither file
        // exists yet.
        EXPECT_LE(loaded, std::max(onDisk, 0LL)) << "round " << round;
    }
    // If no round got to the end, one undisturbed run has to complete the file from whatever the
    // kills left behind.
    if (!HostFiles::exists(docs.file("k.bin"))) {
        Probe last(run);
        ASSERT_EQ(last.wait(), 0);
    }
    EXPECT_TRUE(TempDir::read(docs.file("k.bin")) == HttpTestServer::content(0, 20000000));
}
