// A CUPS daemon of the test's own in a scratch folder, with a print-to-PDF
// queue (cups-pdf) writing into that folder.  Needs root, as CI runs.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testsupport/files.h"

extern char** environ;

namespace prueba {

// The constructor writes both configuration files, starts cupsd and waits for its socket. A caller
// then checks activa() before anadir(), which needs a listening daemon. The destructor stops the
// daemon and removes the queue's settings file outside raiz; the folder itself is left to the
// caller.
class ColaCups {
public:
    explicit ColaCups(const std::filesystem::path& raiz) : raiz_(raiz) {
        namespace fs = std::filesystem;
        for (const char* d : {"etc", "spool", "tmp", "state", "cache", "log", "out", "pdfspool"})
            fs::create_directories(raiz / d);
        // The filters run as the spooler's own user.
        fs::permissions(raiz, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // Mode 1777: the filters' user may create files here although the folder above is closed
        // to its writes, and users cannot remove each other's files.
        fs::permissions(raiz / "tmp", fs::perms::all | fs::perms::sticky_bit);
        // This path is the address in the Listen line, the server given to lpadmin and the sign
        // that the daemon is ready. Linux limits a Unix socket path to 107 characters, so raiz
        // must be short.
        socket_ = (raiz / "cups.sock").string();
        escribir(raiz / "cupsd.conf", "Listen " + socket_ +
                                          "\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\n");
        const std::string r = raiz.string();
        // The folders cupsd writes to are moved under raiz, while ServerBin and DataDir stay the
        // system's, where the installed backends and filters are found.
        escribir(raiz / "cups-files.conf",
                 "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nStateDir " + r +
                     "/state\nCacheDir " + r + "/cache\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n" +
                     "AccessLog " + r + "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                     "/log/page_log\nSandboxing Relaxed\nFileDevice No\n");
        const std::string conf = (raiz / "cupsd.conf").string(), files = (raiz / "cups-files.conf").string();
        // With -f cupsd stays in the foreground, so pid_ is the daemon itself and the destructor
        // can signal it and wait for it.
        const char* argv[] = {"/usr/sbin/cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        // At most 200 waits of 50 ms, ten seconds. A timeout throws nothing; activa() then answers
        // false.
        for (int i = 0; i < 200 && pid_ > 0 && !fs::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~ColaCups() {
        // A failed spawn leaves -1, and kill(-1, ...) would signal nearly every process of the
        // machine.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int estado = 0;
            // Waiting reaps the child and makes sure it has stopped writing before the caller
            // deletes the folder.
            waitpid(pid_, &estado, 0);
        }
        std::error_code ec;
        if (!conf_.empty()) std::filesystem::remove(conf_, ec);
    }
    ColaCups(const ColaCups&) = delete;
    ColaCups& operator=(const ColaCups&) = delete;

    bool activa() const { return pid_ > 0 && std::filesystem::exists(socket_); }
    const std::string& socket() const { return socket_; }
    std::filesystem::path salida() const { return raiz_ / "out"; }
    std::string registro() const { return testsupport::readAll(raiz_ / "log" / "error_log"); }

    // The queue; cups-pdf reads an instance's settings from the system's
    // spooler folder.
    bool anadir(const std::string& cola) {
        // The name between "cups-pdf-" and ".conf" must equal the one after "cups-pdf:/" in the
        // queue's device below, or the backend would not read these settings.
        conf_ = "/etc/cups/cups-pdf-" + cola + ".conf";
        escribir(conf_, "Out " + salida().string() + "\nAnonDirName " + salida().string() + "\nSpool " +
                            (raiz_ / "pdfspool").string() + "\nLog " + (raiz_ / "log").string() +
                            "\nGrp root\nUserUMask 0022\n");
        // cola and socket_ reach the shell unquoted, so neither may hold spaces or shell
        // characters. The echo puts lpadmin's exit status in the text read back: "rc=0" is
        // success, "rc=1" is not. If popen fails the text stays empty, which also answers false.
        const std::string orden = "lpadmin -h " + socket_ + " -p " + cola + " -E -v cups-pdf:/" + cola +
                                  " -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1; echo rc=$?";
        std::string out;
        if (FILE* f = popen(orden.c_str(), "r")) {
            char buf[512];
            for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
            pclose(f);
        }
        salidaLpadmin_ = out;
        return out.find("rc=0") != std::string::npos;
    }
    const std::string& salidaLpadmin() const { return salidaLpadmin_; }

private:
    static void escribir(const std::filesystem::path& f, const std::string& t) {
        std::ofstream out(f);
        out << t;
    }

    std::filesystem::path raiz_;
    std::string socket_;
    std::string conf_;
    std::string salidaLpadmin_;
    pid_t pid_ = -1;
};

}  // namespace prueba
