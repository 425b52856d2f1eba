// Tvr_D1 as a program on the small corpus of the fixtures.
#include <gtest/gtest.h>
