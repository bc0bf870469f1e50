// The neighbours editor's window.
#include <gtest/gtest.h>
