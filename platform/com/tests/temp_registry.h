// A registry of its own for each test: a fresh folder, M817_REGISTRY
// pointing into it, everything removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "m817-com-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        registry = (folder / "registry").string();
        setenv("M817_REGISTRY", registry.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("M817_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::filesystem::path& path, const std::string& data) {
        std::ofstream out(path, std::ios::binary);
        out << data;
    }

    std::filesystem::path folder;
    std::string registry;
};
