// A scratch folder for one test, removed afterwards, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rt/path.h"
#include "rt/text.h"

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "m817-win-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        rt::setDriveMap(u"C=/");  // whatever the setting says
    }
    void TearDown() override {
        rt::setDriveMap(u"");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The folder as the system writes it (C: is the host's root).
    std::u16string systemDir() const {
        std::u16string out = u"C:";
        for (char16_t c : rt::fromUtf8(dir)) out.push_back(c == u'/' ? u'\\' : c);
        return out;
    }

    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void spit(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string dir;
};
