#include "AudioDecoder.h"

#include "Peltro.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace peltro {

namespace {

constexpr int kMaxChannels = 32;

// True when the demuxer's comma-separated name list holds name.
bool demuxerIs(const char* names, std::string_view name)
{
    std::string_view rest{names};
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (rest.substr(0, comma) == name)
            return true;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

bool isPcm(AVCodecID codec)
{
    return codec >= AV_CODEC_ID_PCM_S16LE && codec < AV_CODEC_ID_ADPCM_IMA_QT;
}

bool isDsd(AVCodecID codec)
{
    return codec == AV_CODEC_ID_DSD_LSBF || codec == AV_CODEC_ID_DSD_MSBF || codec == AV_CODEC_ID_DSD_LSBF_PLANAR ||
        codec == AV_CODEC_ID_DSD_MSBF_PLANAR || codec == AV_CODEC_ID_DST;
}

// Which formats each creation call takes, and the channel type they give; 0 when the family does not
// take the file. Formats outside every family are left to the daemon's other engine.
std::uint32_t channelType(Family family, const char* demuxer, AVCodecID codec)
{
    switch (family) {
    case Family::File:
        if ((demuxerIs(demuxer, "wav") || demuxerIs(demuxer, "aiff")) && isPcm(codec))
            return kTypeWave;
        if (demuxerIs(demuxer, "mp3") &&
            (codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP1))
            return kTypeMpeg;
        if (demuxerIs(demuxer, "ogg") && codec == AV_CODEC_ID_VORBIS)
            return kTypeVorbis;
        return 0;
    case Family::Flac:
        return (demuxerIs(demuxer, "flac") || demuxerIs(demuxer, "ogg")) && codec == AV_CODEC_ID_FLAC ? kTypeFlac : 0;
    case Family::Ape:
        return demuxerIs(demuxer, "ape") && codec == AV_CODEC_ID_APE ? kTypeApe : 0;
    case Family::Aac:
        return demuxerIs(demuxer, "aac") && codec == AV_CODEC_ID_AAC ? kTypeAac : 0;
    case Family::Mp4:
        return demuxerIs(demuxer, "mov") && codec == AV_CODEC_ID_AAC ? kTypeMp4 : 0;
    case Family::Ac3:
        return (demuxerIs(demuxer, "ac3") || demuxerIs(demuxer, "eac3")) &&
                (codec == AV_CODEC_ID_AC3 || codec == AV_CODEC_ID_EAC3)
            ? kTypeAc3
            : 0;
    case Family::Dsd:
        return (demuxerIs(demuxer, "dsf") || demuxerIs(demuxer, "iff")) && isDsd(codec) ? kTypeDsd : 0;
    }
    return 0;
}

std::string metadata(const AVFormatContext* fmt, const AVStream* st, const char* key)
{
    const AVDictionaryEntry* entry = av_dict_get(fmt->metadata, key, nullptr, 0);
    if (!entry)
        entry = av_dict_get(st->metadata, key, nullptr, 0);
    return entry ? entry->value : std::string{};
}

// A DSF file's sample count per channel (its fmt chunk: bytes 64..71, little-endian), 0 for other files.
std::int64_t dsfSampleCount(const AVFormatContext* fmt, const std::string& path)
{
    if (!demuxerIs(fmt->iformat->name, "dsf"))
        return 0;
    std::ifstream file(path, std::ios::binary);
    unsigned char bytes[8] = {};
    if (!file.seekg(64) || !file.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return 0;
    std::uint64_t count = 0;
    for (int i = 7; i >= 0; --i)
        count = count << 8 | bytes[i];
    return count > (std::uint64_t{1} << 50) ? 0 : static_cast<std::int64_t>(count);
}

} // namespace

struct AudioDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int streamIndex = -1;
    std::uint32_t outputRate = 0;
    std::uint32_t sourceRate = 0; // rate of the decoded samples (a DSD file: its rate / 8)
    std::int64_t startTime = 0;   // stream time of the first sample
  // Source-sample counters: where the next decoded sample lies, and where decoding was asked to start.
    std::int64_t nextSource = 0;
    std::int64_t targetSource = 0;
    std::int64_t endSource = -1; // where the file says its sound ends, when it says so; -1: at its end
    bool needTimestamp = false; // after a seek: take the position from the next frame's timestamp
    bool inputEnded = false;    // the demuxer is done and the decoder has been told
    bool ended = false;         // everything, the resampler's tail included, has been given out
    int failures = 0;           // decoding errors in a row
    std::atomic<bool> abandoned{false}; // set from another thread: give up reading at once

    static int interrupted(void* self) { return static_cast<Av*>(self)->abandoned.load() ? 1 : 0; }
  // The input the resampler was made for; a frame of another shape makes a new one.
    int resamplerFormat = -1;
    int resamplerRate = 0;
    int resamplerChannels = 0;

    ~Av()
    {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

AudioDecoder::AudioDecoder(std::unique_ptr<Av> av) : av_(std::move(av)) {}
AudioDecoder::~AudioDecoder() = default;

std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::string& path, Family family, std::uint32_t outputRate,
                                                 std::uint32_t dsdPcmRate, int& error)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); }); // the daemon's own log says what matters
    auto av = std::make_unique<Av>();
    av->outputRate = outputRate;
  // Only regular files: opening a pipe or a device could wait for ever.
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || ::access(path.c_str(), R_OK) != 0) {
        error = kErrFileOpen;
        return nullptr;
    }
    av->format = avformat_alloc_context();
    if (!av->format) {
        error = kErrMemory;
        return nullptr;
    }
    av->format->interrupt_callback = AVIOInterruptCB{&Av::interrupted, av.get()};
    if (avformat_open_input(&av->format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(av->format, nullptr) < 0) {
        error = kErrFileFormat;
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    av->streamIndex = av_find_best_stream(av->format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (av->streamIndex < 0) {
        error = av->streamIndex == AVERROR_DECODER_NOT_FOUND ? kErrCodec : kErrFileFormat;
        return nullptr;
    }
    AVStream* st = av->format->streams[av->streamIndex];
    const std::uint32_t type = channelType(family, av->format->iformat->name, st->codecpar->codec_id);
    if (type == 0) {
        error = kErrFileFormat;
        return nullptr;
    }
    av->codec = avcodec_alloc_context3(codec);
    av->packet = av_packet_alloc();
    av->frame = av_frame_alloc();
    if (!av->codec || !av->packet || !av->frame) {
        error = kErrMemory;
        return nullptr;
    }
    av->codec->thread_count = 1;
    if (avcodec_parameters_to_context(av->codec, st->codecpar) < 0 || avcodec_open2(av->codec, codec, nullptr) < 0 ||
        av->codec->sample_rate <= 0 || av->codec->ch_layout.nb_channels <= 0 ||
        av->codec->ch_layout.nb_channels > kMaxChannels) {
        error = kErrCodec;
        return nullptr;
    }
  // Only the chosen stream is read.
    for (unsigned i = 0; i < av->format->nb_streams; ++i)
        if (static_cast<int>(i) != av->streamIndex)
            av->format->streams[i]->discard = AVDISCARD_ALL;

    av->sourceRate = static_cast<std::uint32_t>(av->codec->sample_rate);
    av->startTime = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;

    StreamFacts facts;
    facts.type = type;
    facts.channels = static_cast<std::uint32_t>(av->codec->ch_layout.nb_channels);
    if (type == kTypeDsd) {
        facts.rate = dsdPcmRate;
        facts.dsdRate = av->sourceRate * 8; // FFmpeg gives DSD as PCM at an eighth of its bit rate
        facts.bits = 1;
        facts.artist = metadata(av->format, st, "artist");
        const std::string comment = metadata(av->format, st, "comment");
        if (!comment.empty())
            facts.comments.push_back(comment);
    } else {
        facts.rate = av->sourceRate;
        facts.bits =
            static_cast<std::uint32_t>(st->codecpar->bits_per_raw_sample > 0 ? st->codecpar->bits_per_raw_sample
                                                                             : st->codecpar->bits_per_coded_sample);
    }
    if (const auto samples = dsfSampleCount(av->format, path); samples > 0) {
        av->endSource = samples / 8; // the file's last block is padded
        facts.lengthFrames = static_cast<std::uint64_t>(av_rescale(av->endSource, facts.rate, av->sourceRate));
    } else if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        facts.lengthFrames = static_cast<std::uint64_t>(
            av_rescale_q(st->duration, st->time_base, AVRational{1, static_cast<int>(facts.rate)}));
    else if (av->format->duration != AV_NOPTS_VALUE && av->format->duration > 0)
        facts.lengthFrames = static_cast<std::uint64_t>(av_rescale(av->format->duration, facts.rate, AV_TIME_BASE));

    auto decoder = std::unique_ptr<AudioDecoder>(new AudioDecoder(std::move(av)));
    decoder->facts_ = std::move(facts);
    return decoder;
}

bool AudioDecoder::decode(std::vector<float>& out)
{
    Av& av = *av_;
    while (!av.ended) {
        const int received = avcodec_receive_frame(av.codec, av.frame);
        if (received == 0) {
            av.failures = 0;
            const bool gave = convert(out);
            av_frame_unref(av.frame);
            if (gave)
                return true;
            continue;
        }
        if (received == AVERROR_EOF || (received != AVERROR(EAGAIN) && ++av.failures > 100)) {
            av.ended = true;
            return drainResampler(out);
        }
        if (av.inputEnded) {
      // A decoder that reports errors after the end of its input has nothing more to give.
            if (received != AVERROR(EAGAIN))
                continue;
            av.ended = true;
            return drainResampler(out);
        }
        const int read = av_read_frame(av.format, av.packet);
        if (read < 0) {
      // The end of the file, or a file that cannot be read any further: let the decoder give its tail.
            avcodec_send_packet(av.codec, nullptr);
            av.inputEnded = true;
            continue;
        }
        if (av.packet->stream_index == av.streamIndex)
            avcodec_send_packet(av.codec, av.packet); // a damaged packet is skipped
        av_packet_unref(av.packet);
    }
    return false;
}

bool AudioDecoder::convert(std::vector<float>& out)
{
    Av& av = *av_;
    AVFrame* frame = av.frame;
    if (av.needTimestamp) {
        av.needTimestamp = false;
        if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
            av.nextSource =
                av_rescale_q(frame->best_effort_timestamp - av.startTime, av.format->streams[av.streamIndex]->time_base,
                             AVRational{1, static_cast<int>(av.sourceRate)});
    }
    const std::int64_t first = av.nextSource;
    std::int64_t count = frame->nb_samples;
    if (av.endSource >= 0)
        count = std::clamp<std::int64_t>(av.endSource - first, 0, count); // padding after the sound
    av.nextSource += count;
    const std::int64_t skip = std::clamp<std::int64_t>(av.targetSource - first, 0, count);
    if (skip == count)
        return false;

    const int channels = frame->ch_layout.nb_channels;
    if (channels <= 0 || channels > kMaxChannels || frame->sample_rate <= 0)
        return false;
    if (av.resampler &&
        (frame->format != av.resamplerFormat || frame->sample_rate != av.resamplerRate ||
         channels != av.resamplerChannels))
        swr_free(&av.resampler);
    if (!av.resampler) {
        av.resamplerFormat = frame->format;
        av.resamplerRate = frame->sample_rate;
        av.resamplerChannels = channels;
        AVChannelLayout inLayout{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&inLayout, channels);
        else
            av_channel_layout_copy(&inLayout, &frame->ch_layout);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const int made =
            swr_alloc_set_opts2(&av.resampler, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(av.outputRate), &inLayout,
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        if (made < 0 || swr_init(av.resampler) < 0) {
            swr_free(&av.resampler);
            return false;
        }
    }

    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int bytes = av_get_bytes_per_sample(format);
    const bool planar = av_sample_fmt_is_planar(format);
    const uint8_t* in[kMaxChannels] = {};
    const int planes = planar ? channels : 1;
    for (int p = 0; p < planes; ++p)
        in[p] = frame->extended_data[p] + skip * bytes * (planar ? 1 : channels);
    const int inCount = static_cast<int>(count - skip);

    const int room = swr_get_out_samples(av.resampler, inCount);
    if (room <= 0)
        return false;
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + old);
    const int made = swr_convert(av.resampler, &dst, room, in, inCount);
    out.resize(old + static_cast<std::size_t>(std::max(made, 0)) * 2);
    return made > 0;
}

bool AudioDecoder::drainResampler(std::vector<float>& out)
{
    Av& av = *av_;
    if (!av.resampler)
        return false;
    const int room = swr_get_out_samples(av.resampler, 0);
    if (room <= 0)
        return false;
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + old);
    const int made = swr_convert(av.resampler, &dst, room, nullptr, 0);
    out.resize(old + static_cast<std::size_t>(std::max(made, 0)) * 2);
    return made > 0;
}

void AudioDecoder::seek(std::uint64_t frame)
{
    Av& av = *av_;
    AVStream* st = av.format->streams[av.streamIndex];
    av.targetSource = av_rescale(static_cast<std::int64_t>(frame), av.sourceRate, facts_.rate);
    const std::int64_t timestamp =
        av_rescale_q(av.targetSource, AVRational{1, static_cast<int>(av.sourceRate)}, st->time_base) + av.startTime;
    if (av_seek_frame(av.format, av.streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) >= 0) {
    // Where the seek landed is learnt from the next frame; without a timestamp, trust the seek.
        av.nextSource = av.targetSource;
        av.needTimestamp = true;
    } else {
    // No seeking in this file: decode from the start and drop what lies before the target.
        av_seek_frame(av.format, av.streamIndex, av.startTime, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        av.nextSource = 0;
        av.needTimestamp = false;
    }
    avcodec_flush_buffers(av.codec);
    swr_free(&av.resampler);
    av.inputEnded = false;
    av.ended = false;
    av.failures = 0;
}

void AudioDecoder::abandon()
{
    av_->abandoned = true;
}

std::uint64_t AudioDecoder::nextFrame() const
{
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(av_rescale(av_->nextSource, facts_.rate, av_->sourceRate), 0));
}

} // namespace peltro
