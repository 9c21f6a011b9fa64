// The real readers the printing tests ask: poppler's tools.
#pragma once

#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace peers {

// Runs a command and answers what it wrote on standard output.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* f = ::popen(command.c_str(), "r");
    if (!f) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
    ::pclose(f);
    return out;
}

inline std::string quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
    int page;
};

// Every word pdftotext finds, with its box in points.
inline std::vector<Word> words(const std::filesystem::path& pdf) {
    const std::string html = run("pdftotext -bbox " + quote(pdf) + " - 2>/dev/null");
    std::vector<Word> out;
    int page = 0;
    const std::regex re(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m.str(0).rfind("<page", 0) == 0) {
            ++page;
            continue;
        }
        out.push_back({std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)), std::stod(m.str(4)), m.str(5), page});
    }
    return out;
}

// A line of pdfinfo ("Title", "Pages"...), trimmed; empty when absent.
inline std::string info(const std::filesystem::path& pdf, const std::string& key) {
    const std::string all = run("pdfinfo " + quote(pdf) + " 2>/dev/null");
    const std::regex re("(^|\n)" + key + ":[ ]*([^\n]*)");
    std::smatch m;
    return std::regex_search(all, m, re) ? m.str(2) : std::string();
}

// The page rendered by pdftoppm at a resolution, as an image.
inline QImage render(const std::filesystem::path& pdf, int dpi, int page = 1) {
    const std::filesystem::path out = pdf.parent_path() / ("render-" + std::to_string(page));
    run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page) +
        " -png -singlefile " + quote(pdf) + " " + quote(out));
    return QImage(QString::fromStdString(out.string() + ".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace peers
