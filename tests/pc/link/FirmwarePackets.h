// The packets a firmware file must give, built from the update rules (not from the engine), for
// the tests that compare what reached the simulated board.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace linktest {

struct ExpectedPacket {
    int step;
    std::vector<std::uint8_t> data;
};

// 176, 177 with four copies of the first image byte, the image in 48-byte packets filled with
// 0xFF, and 179 with 0x12 XOR the image bytes from index 4.
inline std::vector<ExpectedPacket> DspPackets(const std::vector<std::uint8_t>& image)
{
    using Bytes = std::vector<std::uint8_t>;
    std::vector<ExpectedPacket> p;
    p.push_back({176, Bytes(16, 0)});
    p.push_back({177, Bytes(4, image[0])});
    for (std::size_t at = 0; at < image.size(); at += 48) {
        Bytes chunk(48, 0xFF);
        std::copy(image.begin() + at, image.begin() + std::min(at + 48, image.size()), chunk.begin());
        p.push_back({178, chunk});
    }
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < image.size(); ++i)
        sum ^= image[i];
    p.push_back({179, Bytes{sum}});
    return p;
}

// 224, 225, the file in 48-byte packets, the last one led by the counter (44 per full packet),
// and 227 with 0x12 XOR the file bytes from index 4.
inline std::vector<ExpectedPacket> ControllerPackets(const std::vector<std::uint8_t>& file)
{
    using Bytes = std::vector<std::uint8_t>;
    std::vector<ExpectedPacket> p;
    p.push_back({224, Bytes(16, 0)});
    p.push_back({225, Bytes(16, 0)});
    std::uint32_t counter = 0;
    std::size_t at = 0;
    for (; file.size() - at > 48; at += 48) {
        p.push_back({226, Bytes(file.begin() + at, file.begin() + at + 48)});
        counter += 44;
    }
    Bytes last(48, 0xFF);
    last[0] = counter & 0xFF, last[1] = (counter >> 8) & 0xFF, last[2] = (counter >> 16) & 0xFF, last[3] = counter >> 24;
    std::copy(file.begin() + at, file.end(), last.begin());
    p.push_back({226, last});
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < file.size(); ++i)
        sum ^= file[i];
    p.push_back({227, Bytes{sum}});
    return p;
}

} // namespace linktest
