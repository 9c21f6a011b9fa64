// A real spooler: a CUPS daemon of the test's own in a scratch folder, with
// a print-to-PDF queue (cups-pdf); a page printed through the queue by its
// name is read back from the PDF the queue writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "peers.h"
#include "print/printer.h"
#include "testsupport/env.h"
#include "testsupport/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

// The daemon, stopped and its queue's settings removed at the end.
class Spooler {
public:
    explicit Spooler(const fs::path& root) : root_(root) {
        for (const char* d : {"etc", "spool", "tmp", "state", "cache", "log", "out", "pdfspool"})
            fs::create_directories(root / d);
        // The filters run as the spooler's own user and read the spool.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // The filters' own scratch files, as in the system's temporary folder.
        fs::permissions(root / "tmp", fs::perms::all | fs::perms::sticky_bit);
        socket_ = (root / "cups.sock").string();
        write(root / "cupsd.conf", "Listen " + socket_ +
                                       "\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                       "</Policy>\n");
        const std::string r = root.string();
        write(root / "cups-files.conf", "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r +
                                            "/tmp\nStateDir " + r + "/state\nCacheDir " + r +
                                            "/cache\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                            "AccessLog " + r + "/log/access_log\nErrorLog " + r +
                                            "/log/error_log\nPageLog " + r + "/log/page_log\n"
                                            "Sandboxing Relaxed\nFileDevice No\n");
        const std::string conf = (root / "cupsd.conf").string(), files = (root / "cups-files.conf").string();
        const char* argv[] = {"/usr/sbin/cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        for (int i = 0; i < 200 && pid_ > 0 && !fs::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Spooler() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (!queueConf_.empty()) fs::remove(queueConf_);
    }

    bool running() const { return pid_ > 0 && fs::exists(socket_); }
    const std::string& socket() const { return socket_; }
    std::string errorLog() const { return testsupport::readAll(root_ / "log" / "error_log"); }

    // A print-to-PDF queue writing into the scratch folder.  cups-pdf reads
    // the settings of an instance from the spooler's own settings folder.
    bool addPdfQueue(const std::string& queue) {
        const std::string instance = queue;
        queueConf_ = "/etc/cups/cups-pdf-" + instance + ".conf";
        write(queueConf_, "Out " + (root_ / "out").string() + "\nAnonDirName " + (root_ / "out").string() +
                              "\nSpool " + (root_ / "pdfspool").string() + "\nLog " + (root_ / "log").string() +
                              "\nGrp root\nUserUMask 0022\n");
        const std::string cmd = "lpadmin -h " + socket_ + " -p " + queue + " -E -v cups-pdf:/" + instance +
                                " -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1";
        lpadminOutput_ = peers::run(cmd + "; echo rc=$?");
        return lpadminOutput_.find("rc=0") != std::string::npos;
    }
    const std::string& lpadminOutput() const { return lpadminOutput_; }

private:
    fs::path root_;
    std::string socket_;
    std::string queueConf_;
    std::string lpadminOutput_;
    pid_t pid_ = -1;
};

TEST(CupsTest, APagePrintedThroughAQueueByItsName) {
    ASSERT_EQ(::geteuid(), 0u) << "the spooler of the test runs as root";
    testsupport::TempDir dir("print-cups");
    Spooler cups(dir.path());
    ASSERT_TRUE(cups.running()) << cups.errorLog();
    const std::string queue = "m817pdf" + std::to_string(::getpid());
    ASSERT_TRUE(cups.addPdfQueue(queue)) << cups.lpadminOutput();
    testsupport::ScopedEnv server("CUPS_SERVER", cups.socket());

    print::PrinterRef target;
    const std::vector<print::PrinterRef> list = print::printers();
    for (const print::PrinterRef& p : list)
        if (p->deviceName() == std::u16string(queue.begin(), queue.end())) target = p;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(list.back()->deviceName(), u"PDF");  // the queues come first
    EXPECT_GT(target->resolutionX(), 0);
    print::setCurrentPrinter(target);
    print::Printer& p = *print::currentPrinter();
    p.jobName(u"m817 cups");
    p.fontName(u"Courier New");
    p.fontSize(12);
    p.currentX(1440);
    p.currentY(1440);
    p.print(u"QUEUE PAGE ONE");
    p.newPage();
    p.currentX(1440);
    p.currentY(1440);
    p.print(u"QUEUE PAGE TWO");
    p.endDoc();

    // The queue writes its file when the job has gone through the filters.
    fs::path pdf;
    for (int i = 0; i < 600 && pdf.empty() && cups.errorLog().find("Filter failed") == std::string::npos; ++i) {
        for (const auto& e : fs::directory_iterator(dir.path() / "out"))
            if (e.path().extension() == ".pdf" && peers::info(e.path(), "Pages") == "2") pdf = e.path();
        if (pdf.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(pdf.empty()) << cups.errorLog();
    // The queue's PostScript round trip keeps the glyphs and their places
    // but neither what they spell nor their widths: the words are counted
    // by page, and each page's first word is where it was put.
    const std::vector<peers::Word> words = peers::words(pdf);
    ASSERT_EQ(words.size(), 6u);
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].page, i < 3 ? 1 : 2) << i;
    EXPECT_NEAR(words[3].xMin, words[0].xMin, 0.5);
    EXPECT_NEAR(words[3].yMin, words[0].yMin, 0.5);
    // An inch into the printable area, whatever margins the queue has.
    EXPECT_GE(words[0].xMin, 71);
    EXPECT_GE(words[0].yMin, 71);
    EXPECT_LT(words[0].xMin, 110);
    EXPECT_LT(words[0].yMin, 110);
}

}  // namespace
