// The executable as a station meets it, in a child process each: how long a launch takes until it
// listens (beside a bare C listener started the same way) and what it keeps while it idles; the
// peak memory of a run of many earpiece tests; and the memory and processor time of the whole
// built-in list, beside what FFmpeg's libraries alone take to encode the media that run makes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "app/default_test_list.h"
#include "platform/capture/camera_scene.h"
#include "sim/device_profile.h"
#include "sim/operator_command.h"
#include "support/process_memory.h"
#include "support/station.h"
#include "support/station_process.h"
#include "support/whole_run.h"

extern char** environ;

namespace dvz {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double cpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A program in a child process, its stdin a pipe and its output thrown away.
class Child {
 public:
  explicit Child(const std::vector<std::string>& arguments) {
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    stdin_ = in[1];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (stdin_ >= 0) ::close(stdin_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  void type(const std::string& line) {
    if (::write(stdin_, line.data(), line.size()) < 0) {
    }
  }
  // Waits for the end; its status (or 128 + signal) and what it used.
  int wait() {
    int status = 0;
    if (::wait4(pid_, &status, 0, &usage_) < 0) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const rusage& usage() const { return usage_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  rusage usage_{};
};

// Tries to connect to 127.0.0.1:port until it takes the connection; false after `patience`.
bool connectWhenListening(int port, std::chrono::milliseconds patience) {
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  while (std::chrono::steady_clock::now() < giveUp) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) return true;
    std::this_thread::yield();
  }
  return false;
}

// How long from its launch until a station's connection is taken, or a negative time when it
// does not listen. The program is ended as soon as it listens, so that every launch starts from
// the same state of the machine.
double launchToListening(bool application) {
  const int port = freeLoopbackPort();
  std::vector<std::string> arguments;
  if (application) {
    arguments = {DEVIZE_EXECUTABLE, "--port", std::to_string(port)};
  } else {
    arguments = {DEVIZE_BARE_LISTENER, std::to_string(port)};
  }
  const auto began = std::chrono::steady_clock::now();
  Child child(arguments);
  if (!child.started() || !connectWhenListening(port, std::chrono::milliseconds(5000))) return -1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (application) {
    child.type("quit\n");
  } else {
    ::kill(child.pid(), SIGTERM);
  }
  child.wait();
  return seconds;
}

// The application's launch (the iteration's time) beside the bare listener's, launched one
// after the other in every iteration so that both meet the same load of the machine.
void BM_LaunchToListening(benchmark::State& state) {
  double bare = 0;
  double application = 0;
  for (auto _ : state) {
    const double reference = launchToListening(false);
    const double ours = launchToListening(true);
    if (reference < 0 || ours < 0) {
      state.SkipWithError("a program did not listen");
      break;
    }
    bare += reference;
    application += ours;
    state.SetIterationTime(ours);
  }
  if (bare > 0) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = benchmark::Counter(bare / runs * 1e3);
    state.counters["application_ms"] = benchmark::Counter(application / runs * 1e3);
    state.counters["ratio"] = benchmark::Counter(application / bare);
  }
}
BENCHMARK(BM_LaunchToListening)->Unit(benchmark::kMillisecond)->UseManualTime();

// What the application keeps resident once it has listened and idled for a while.
void BM_IdleMemory(benchmark::State& state) {
  double idle = 0;
  for (auto _ : state) {
    const int port = freeLoopbackPort();
    Child child({DEVIZE_EXECUTABLE, "--port", std::to_string(port)});
    if (!child.started() || !connectWhenListening(port, std::chrono::milliseconds(5000))) {
      state.SkipWithError("the program did not listen");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    idle = std::max(idle, static_cast<double>(residentBytesOf(child.pid())));
    child.type("quit\n");
    child.wait();
  }
  state.counters["idle_rss_MiB"] = benchmark::Counter(idle / kMiB);
}
BENCHMARK(BM_IdleMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string writeTempFile(const std::string& name, const std::string& text) {
  const std::string path = "/tmp/devize-bench-" + std::to_string(::getpid()) + "-" + name;
  std::ofstream(path) << text;
  return path;
}

struct ExecutableRun {
  int status = -1;
  double peakMiB = 0;
  double cpu = 0;
  std::size_t heard = 0;
  std::string last;
};

// The executable on virtual time with `script` (and `profile`, when given), a station process
// handing it `list`.
ExecutableRun runExecutable(const std::string& list, const std::string& script,
                            const std::string& profile = {}) {
  ExecutableRun run;
  const int port = freeLoopbackPort();
  StationProcess station;
  if (!station.start(port, list, milliseconds(120'000))) return run;
  std::vector<std::string> arguments{DEVIZE_EXECUTABLE, "--virtual-time", "--port",
                                     std::to_string(port), "--script", script};
  if (!profile.empty()) arguments.insert(arguments.end(), {"--device", profile});
  Child child(arguments);
  if (!child.started()) return run;
  const auto heard = station.finish(milliseconds(120'000));
  run.status = child.wait();
  run.peakMiB = static_cast<double>(child.usage().ru_maxrss) * 1024.0 / kMiB;
  run.cpu = cpuSeconds(child.usage());
  if (heard) {
    run.heard = heard->messages.size();
    if (!heard->messages.empty()) run.last = heard->messages.back();
  }
  return run;
}

// `M_Earpiece#` N times, each answered as working, then the overall grade.
void BM_EarpieceTests(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string list;
  std::string script = "wait \"Manual Tests\" 20000\ntap \"Manual Tests\"\n";
  for (int i = 0; i < count; ++i) {
    list += "M_Earpiece#";
    script +=
        "wait \"Tap the icon to start Earpiece test\" 10000\ntap \"Earpiece\"\n"
        "wait \"Is earpiece working?\" 10000\ntap \"Yes\"\n";
  }
  list += "G_Overall Grading#";
  script +=
      "wait \"NEXT\" 10000\npick \"Overall Grading\" \"A\"\ntap \"NEXT\"\n"
      "wait \"SUBMIT\" 10000\ntap \"SUBMIT\"\n";
  const std::string scriptPath = writeTempFile("earpiece.txt", script);
  double peak = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    const ExecutableRun run = runExecutable(list, scriptPath);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    if (run.status != 0 || run.last != "*%Hello#AllTestDone#pass#%*") {
      state.SkipWithError("the run did not reach its end");
      break;
    }
    peak = std::max(peak, run.peakMiB);
  }
  std::remove(scriptPath.c_str());
  state.counters["peak_rss_MiB"] = benchmark::Counter(peak);
}
BENCHMARK(BM_EarpieceTests)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

std::string resource(const std::string& folder, const std::string& name) {
  return std::string(DEVIZE_SOURCE_DIR) + "/resources/" + folder + "/" + name;
}

// The whole built-in list on the built-in phone, as resources/scripts/whole-run.txt runs it.
void BM_WholeBuiltInListExecutable(benchmark::State& state) {
  double peak = 0;
  double cpu = 0;
  for (auto _ : state) {
    const ExecutableRun run =
        runExecutable(defaultTestList(), resource("scripts", "whole-run.txt"));
    if (run.status != 0 || run.last != "*%Hello#AllTestDone#pass#%*") {
      state.SkipWithError("the run did not reach its end");
      break;
    }
    state.SetIterationTime(run.cpu);
    peak = std::max(peak, run.peakMiB);
    cpu += run.cpu;
  }
  state.counters["peak_rss_MiB"] = benchmark::Counter(peak);
  state.counters["cpu_s_per_run"] =
      benchmark::Counter(cpu / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_WholeBuiltInListExecutable)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The media the whole built-in list makes: its movies (frames, and sound of their length) and its
// sound recordings, taken from one run in this process.
struct RunMedia {
  std::vector<MadeMovie> movies;
  std::vector<double> recordingSeconds;
};

const RunMedia& wholeListMedia() {
  static const RunMedia media = [] {
    RunMedia made;
    const WholeRun run = runWholeList(builtInProfile(), defaultTestList(),
                                      loadScript(resource("scripts", "whole-run.txt")));
    made.movies = run.movies;
    made.recordingSeconds = run.soundRecordingSeconds;
    return made;
  }();
  return media;
}

// FFmpeg's own way from packed RGB frames and float samples to an MP4 or M4A file: libswscale,
// the MPEG-4 and AAC encoders, the MP4 muxer.
class FfmpegWriter {
 public:
  FfmpegWriter(const std::string& path, const char* format, int width, int height, int soundRate) {
    avformat_alloc_output_context2(&out_, nullptr, format, path.c_str());
    if (width > 0) {
      const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
      video_ = avcodec_alloc_context3(codec);
      video_->width = width;
      video_->height = height;
      video_->pix_fmt = AV_PIX_FMT_YUV420P;
      video_->time_base = AVRational{1, 10};
      video_->framerate = AVRational{10, 1};
      video_->gop_size = 10;
      video_->bit_rate = 1'500'000;
      video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
      avcodec_open2(video_, codec, nullptr);
      videoStream_ = avformat_new_stream(out_, nullptr);
      avcodec_parameters_from_context(videoStream_->codecpar, video_);
      videoStream_->time_base = video_->time_base;
      scaler_ = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
      picture_ = av_frame_alloc();
      picture_->format = AV_PIX_FMT_YUV420P;
      picture_->width = width;
      picture_->height = height;
      av_frame_get_buffer(picture_, 0);
    }
    if (soundRate > 0) {
      const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
      sound_ = avcodec_alloc_context3(codec);
      sound_->sample_fmt = AV_SAMPLE_FMT_FLTP;
      sound_->sample_rate = soundRate;
      av_channel_layout_default(&sound_->ch_layout, 1);
      sound_->bit_rate = 64'000;
      sound_->time_base = AVRational{1, soundRate};
      sound_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
      avcodec_open2(sound_, codec, nullptr);
      soundStream_ = avformat_new_stream(out_, nullptr);
      avcodec_parameters_from_context(soundStream_->codecpar, sound_);
      soundStream_->time_base = sound_->time_base;
    }
    if (avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(out_, nullptr) < 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
  }
  ~FfmpegWriter() {
    av_write_trailer(out_);
    avio_closep(&out_->pb);
    avformat_free_context(out_);
    avcodec_free_context(&video_);
    avcodec_free_context(&sound_);
    av_frame_free(&picture_);
    sws_freeContext(scaler_);
  }
  FfmpegWriter(const FfmpegWriter&) = delete;
  FfmpegWriter& operator=(const FfmpegWriter&) = delete;

  void frame(const RgbImage& image, std::int64_t index) {
    av_frame_make_writable(picture_);
    const std::uint8_t* planes[] = {image.rgb.data()};
    const int strides[] = {image.width * 3};
    sws_scale(scaler_, planes, strides, 0, image.height, picture_->data, picture_->linesize);
    picture_->pts = index;
    send(video_, videoStream_, picture_);
  }
  void endVideo() { send(video_, videoStream_, nullptr); }

  void sound(double seconds) {
    const int frameSize = sound_->frame_size;
    AVFrame* chunk = av_frame_alloc();
    chunk->format = sound_->sample_fmt;
    chunk->sample_rate = sound_->sample_rate;
    av_channel_layout_copy(&chunk->ch_layout, &sound_->ch_layout);
    chunk->nb_samples = frameSize;
    av_frame_get_buffer(chunk, 0);
    const auto total = static_cast<std::int64_t>(seconds * sound_->sample_rate);
    for (std::int64_t at = 0; at < total; at += frameSize) {
      av_frame_make_writable(chunk);
      auto* samples = reinterpret_cast<float*>(chunk->data[0]);
      for (int i = 0; i < frameSize; ++i) {
        samples[i] = static_cast<float>(
            0.5 * std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(at + i) /
                           sound_->sample_rate));
      }
      chunk->pts = at;
      send(sound_, soundStream_, chunk);
    }
    send(sound_, soundStream_, nullptr);
    av_frame_free(&chunk);
  }

 private:
  void send(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    avcodec_send_frame(codec, frame);
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(codec, packet) >= 0) {
      if (packet->duration == 0) packet->duration = 1;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(out_, packet);
    }
    av_packet_free(&packet);
  }

  AVFormatContext* out_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* sound_ = nullptr;
  AVStream* videoStream_ = nullptr;
  AVStream* soundStream_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* picture_ = nullptr;
};

// The reference for the whole list: FFmpeg's libraries alone encoding the movies and the sound
// recordings that run makes, from frames drawn beforehand (the processor time of this process).
void BM_FfmpegEncodesTheWholeListsMedia(benchmark::State& state) {
  av_log_set_level(AV_LOG_QUIET);
  const RunMedia& media = wholeListMedia();
  std::vector<RgbImage> frames;
  int most = 0;
  for (const MadeMovie& movie : media.movies) most = std::max(most, movie.frames);
  for (int i = 0; i < most; ++i) {
    frames.push_back(drawTestCard({"Back Camera", "back", i * 100, nullptr}));
  }
  const std::string movie = "/tmp/devize-bench-" + std::to_string(::getpid()) + ".mp4";
  const std::string recording = "/tmp/devize-bench-" + std::to_string(::getpid()) + ".m4a";
  double frameCount = 0;
  for (auto _ : state) {
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    for (const MadeMovie& made : media.movies) {
      FfmpegWriter writer(movie, "mp4", kCameraFrameWidth, kCameraFrameHeight,
                          made.withSound ? 44100 : 0);
      for (int i = 0; i < made.frames; ++i) writer.frame(frames[static_cast<std::size_t>(i)], i);
      writer.endVideo();
      if (made.withSound) writer.sound(made.frames / 10.0);
      frameCount += made.frames;
    }
    for (const double seconds : media.recordingSeconds) {
      FfmpegWriter writer(recording, "ipod", 0, 0, 12000);
      writer.sound(seconds);
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    state.SetIterationTime(cpuSeconds(after) - cpuSeconds(before));
  }
  std::remove(movie.c_str());
  std::remove(recording.c_str());
  state.counters["movies"] = benchmark::Counter(static_cast<double>(media.movies.size()));
  state.counters["frames_per_run"] =
      benchmark::Counter(frameCount / static_cast<double>(state.iterations()));
  state.counters["sound_recordings"] =
      benchmark::Counter(static_cast<double>(media.recordingSeconds.size()));
}
BENCHMARK(BM_FfmpegEncodesTheWholeListsMedia)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
