// A registry of its own for each test: a fresh folder, M817_REGISTRY
// pointing into it, everything removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/files.h"
#include "testsupport/registry.h"

class TempRegistry : public ::testing::Test {
private:
    testsupport::TempRegistry temp_;

protected:
    const std::filesystem::path folder = temp_.folder();
    const std::string registry = temp_.file();
};
