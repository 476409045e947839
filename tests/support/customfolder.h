#pragma once

// A temporary folder holding an empty custom character folder, and files put beside it as a user's
// files would lie before they are dropped.

#include "platform/filebytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class CustomFolderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string custom = dir.path().toStdString() + "/自定义角色";

    void SetUp() override { std::filesystem::create_directories(custom); }

    // Writes bytes to a file at relative (folders made as needed) and returns its full path.
    std::string put(const std::string &relative, const std::string &bytes)
    {
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / relative;
        std::filesystem::create_directories(file.parent_path());
        FileBytes::write(file.string(), bytes);
        return file.string();
    }
};
