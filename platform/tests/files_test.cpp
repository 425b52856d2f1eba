#include <gtest/gtest.h>

#include "platform/files.h"

TEST(Files, Join) { EXPECT_EQ(fsx::join("a/", "b"), "a/b"); }
