// Firmware files of any content, name and length through the file reader and the whole packet
// sequence they give. Besides what the sanitizers watch: an accepted file gives exactly its packet
// count, every packet is a sealed frame of its step's size, the data packets carry the payload in
// order, and the sequence ends with its closing packet.
//
// Input: byte 0 picks the name and whether the file is stretched to the large format (to 262,148
// bytes and more, the rest zero); byte 1 how far beyond that; then the file's bytes.

#include "FirmwareUpdate.h"
#include "FrameBuilder.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

int DataBytes(int step)
{
    switch (step) {
    case UpgradeStep::PrepareDsp:
    case UpgradeStep::PrepareController:
    case UpgradeStep::CleanController: return 16;
    case UpgradeStep::DspLoader: return 4;
    case UpgradeStep::DspData:
    case UpgradeStep::ControllerData: return kFirmwarePacketData;
    default: return 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const char* const names[] = {"fw.dsp", "fw.contr", "fw.bin", "fw.DSP", "fw", "a.b.contr", "dir.dsp/fw", ".dsp"};
    const std::uint8_t pick = data[0];
    const std::string name = names[pick & 7];
    std::vector<std::uint8_t> file(data + 2, data + size);
    if (pick & 0x80)
        file.resize(kLargeImageLength + data[1] * 3u + file.size() % 16);

    FirmwareFile loaded;
    const FirmwareFileResult result = ReadFirmwareFile(name, file.data(), file.size(), loaded);
    if (result != FirmwareFileResult::Ok)
        return 0;
    Check(!loaded.data.empty() && loaded.data.size() <= kFirmwareMaxPayload);

    const bool dsp = loaded.kind == FirmwareKind::Dsp;
    const int expectedPackets = loaded.PacketCount();
    const std::vector<std::uint8_t> payload = loaded.data;
    FirmwarePacketBuilder builder;
    builder.Load(std::move(loaded));
    int packets = 0;
    std::size_t dataOffset = 0;
    int lastStep = 0;
    while (!builder.Finished()) {
        const std::vector<CSendData*> next = builder.Next();
        Check(!next.empty());
        for (CSendData* raw : next) {
            std::unique_ptr<CSendData> packet(raw);
            ++packets;
            const int step = packet->GetCommand();
            const BYTE* frame = packet->GetBuffer();
            const int n = DataBytes(step);
            Check(packet->GetLength() == n + kFrameOverhead);
            Check(packet->GetProgressIndex() == packets);
            Check(frame[kFrameChannel] == step && frame[kFrameBlock] == BlockType::System);
            Check(frame[packet->GetLength() - 2] == FrameCheckByte(frame, packet->GetLength()));
            Check(step >= lastStep);
            if (step == UpgradeStep::DspData || step == UpgradeStep::ControllerData) {
                const BYTE* bytes = frame + kFrameHeaderBytes;
                const std::size_t count = std::min<std::size_t>(payload.size() - dataOffset, kFirmwarePacketData);
                // Data in order; a short last DSP packet is filled with 0xFF.
                for (std::size_t i = 0; i < count; ++i)
                    Check(bytes[i] == payload[dataOffset + i]);
                if (dsp)
                    for (std::size_t i = count; i < kFirmwarePacketData; ++i)
                        Check(bytes[i] == 0xFF);
                dataOffset += count;
            }
            lastStep = step;
            Check(packets <= expectedPackets);
        }
    }
    Check(packets == expectedPackets);
    Check(dataOffset == payload.size());
    Check(lastStep == (dsp ? UpgradeStep::DspChecksum : UpgradeStep::ControllerChecksum));
    Check(builder.Next().empty());
    return 0;
}
