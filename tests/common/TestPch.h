// Precompiled header of the test executables: the core's common Qt headers
// plus GoogleTest, which every test unit includes.
#pragma once
#ifdef __cplusplus
#include "pch.h"
#include <QtTest/QTest>
#include <gtest/gtest.h>
#endif
