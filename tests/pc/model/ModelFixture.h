// Puts the process-wide image back to its start-up state before each test.
#pragma once

#include "ParameterImage.h"

#include <gtest/gtest.h>

#include <cstring>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&ParameterImage, 0, sizeof ParameterImage);
        for (int i = 0; i < kOutputChannels; ++i)
            LinkGroupIds[i] = i;
        DataSynced = 0;
        LanguageMirror = 0;
        DeviceId = 1;
        InitData();
    }
};
