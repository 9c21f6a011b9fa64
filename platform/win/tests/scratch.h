// A scratch folder for one test, removed afterwards, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testsupport/files.h"

class Scratch : public ::testing::Test {
protected:
    // The folder as the system writes it (C: is the host's root).
    std::u16string systemDir() const { return scratch_.system(); }

    static std::string slurp(const std::string& path) { return testsupport::readAll(path); }
    static void spit(const std::string& path, const std::string& bytes) { testsupport::writeFile(path, bytes); }

private:
    testsupport::SystemDir scratch_{"m817-win"};

protected:
    const std::string dir = scratch_.path().string();
};
