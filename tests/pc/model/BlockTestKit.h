// Helpers of the block, poller and file tests: frames as hex text, expected frames assembled here
// from header and data (sync bytes, XOR check byte and end byte worked out by the test itself), and
// a model root loaded from the start-up image.
#pragma once

#include "KTV_Data.h"
#include "ModelFixture.h"
#include "SendData.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

inline std::string HexOf(const BYTE* p, std::size_t n)
{
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", p[i]);
        s += buf;
    }
    if (!s.empty())
        s.pop_back();
    return s;
}

inline Bytes ParseHex(const std::string& hex)
{
    Bytes out;
    std::istringstream in(hex);
    std::string tok;
    while (in >> tok)
        out.push_back(static_cast<BYTE>(std::stoul(tok, nullptr, 16)));
    return out;
}

// Takes the frame out of its send object (and frees it); "null" stands for no frame.
inline std::string FrameHex(CSendData* frame)
{
    std::unique_ptr<CSendData> owned(frame);
    return owned ? HexOf(owned->GetBuffer(), static_cast<std::size_t>(owned->GetLength())) : "null";
}

// The whole frame of a ten-byte header (type .. length) and its data.
inline std::string Frame(const std::string& header, const std::string& data)
{
    Bytes body = ParseHex(header + " " + data);
    BYTE x = 0;
    for (BYTE b : body)
        x ^= b;
    Bytes frame{0xA2, 0xA2, 0xA2, 0xA3};
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(x);
    frame.push_back(0xAA);
    return HexOf(frame.data(), frame.size());
}

// A unit write of output channel c.
inline std::string OutputUnitFrame(int c, int unit, int link, const std::string& data)
{
    char header[64];
    std::snprintf(header, sizeof header, "B3 01 00 03 %02X %02X %02X 00 08 00", c, unit, link);
    return Frame(header, data);
}

inline const std::string kStatusRead = Frame("B4 01 00 04 03 00 00 00 08 00", "00 00 00 00 00 00 00 00");

// The image at its start-up defaults and a model loaded from it with nothing marked, as the main
// view's initial update leaves it; then DataSynced is 1, as while connected.
class ModelRootTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        model = std::make_unique<CKTV_Data>();
        model->LoadFromImage(&CurrentPreset, 0);
        DataSynced = 1;
    }
    void TearDown() override
    {
        model.reset();
        DataSynced = 0;
        SystemItemPending = 0;
        VolumeItemPending = 0;
    }
    CKTV_OutData& Out(int c) { return *model->GetOutput(c); }
    std::string Poll() { return FrameHex(model->NextChangeFrame()); }

    std::unique_ptr<CKTV_Data> model;
};
