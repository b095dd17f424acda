// The picture side of the cameras: the JPEG codec and the test card a camera sees.
#include <gtest/gtest.h>

#include "platform/capture/camera_scene.h"
#include "platform/capture/capture_device.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/jpeg_codec.h"
#include "platform/ui/image.h"

namespace dvz {
namespace {

// Appends one RGB triple for each pixel, so the buffer holds width * height * 3 bytes, the length
// encodeJpeg needs: 33x17 gives 1683. One flat colour has no edges for the coding to blur, which
// lets the round trip be held to a small tolerance.
RgbImage plain(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}

TEST(JpegCodec, APictureComesBackAsItWasWithinTheLossOfTheCoding) {
  // Neither side is a multiple of JPEG's 8-pixel block, so the coder has to fill up the edge
  // blocks, and the size read back must still be 33x17.
  const RgbImage image = plain(33, 17, 200, 40, 90);
  const NSData jpeg = encodeJpeg(image);
  // Stops the test here on short data, because the next two lines index the start-of-image marker
  // FF D8.
  ASSERT_GT(jpeg.size(), 2u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const auto size = jpegSize(jpeg);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 33);
  EXPECT_EQ(size->height, 17);
  const auto back = decodeJpeg(jpeg);
  ASSERT_TRUE(back.has_value());
  // The loop indexes both buffers by the same i, so their lengths must agree first.
  ASSERT_EQ(back->rgb.size(), image.rgb.size());
  for (std::size_t i = 0; i < image.rgb.size(); ++i) EXPECT_NEAR(back->rgb[i], image.rgb[i], 4);
}

TEST(JpegCodec, DataThatIsNotAWholePictureDecodesToNothing) {
  const NSData good = encodeJpeg(plain(16, 16, 10, 20, 30));
  // The cases get further into the format one by one: no bytes, no marker, the two-byte marker
  // alone, then the first half of a real picture. Even the last must give nothing rather than a
  // partly filled image.
  const struct {
    const char* label;
    NSData data;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"header only", NSData(good.begin(), good.begin() + 2)},
      {"truncated", NSData(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(decodeJpeg(c.data).has_value());
  }
  EXPECT_FALSE(jpegSize(NSData{'x'}).has_value());
  // A picture whose bytes do not match its size is not encoded.
  EXPECT_TRUE(encodeJpeg(RgbImage{4, 4, std::vector<std::uint8_t>(5, 0)}).empty());
  EXPECT_TRUE(encodeJpeg(RgbImage{}).empty());
}

TEST(JpegCodec, AnImageFromDataIsNamedBySizeAndNoneForOtherData) {
  auto data = std::make_shared<const NSData>(encodeJpeg(plain(20, 10, 0, 0, 0)));
  auto image = UIImage::imageWithData(data);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->name(), "photo 20x10");
  EXPECT_EQ(image->size(), (CGSize{20, 10}));
  // Compares the shared pointers, so the image must hand back the very same data object, not an
  // equal copy.
  EXPECT_EQ(image->data(), data);
  EXPECT_EQ(UIImage::imageWithData(nullptr), nullptr);
  EXPECT_EQ(UIImage::imageWithData(std::make_shared<const NSData>(NSData{1, 2, 3})), nullptr);
}

TEST(TestCard, BarsCaptionAndWhatTheOperatorHoldsUp) {
  const RgbImage card = drawTestCard({"Back Camera", "back", 1234, nullptr});
  ASSERT_EQ(card.width, kCameraFrameWidth);
  ASSERT_EQ(card.height, kCameraFrameHeight);
  for (std::size_t bar = 0; bar < testCardBars().size(); ++bar) {
    SCOPED_TRACE("bar " + std::to_string(bar));
    // Ten pixels inside the bar's left edge, at half the bars' height. The card has not been
    // through a codec, so the colours must match exactly.
    const std::uint8_t* pixel =
        card.pixel(int(bar) * kCameraFrameWidth / 8 + 10, kTestCardBarsHeight / 2);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(pixel[c], testCardBars()[bar][std::size_t(c)]);
  }
  // The caption band is dark grey where no text is.
  const std::uint8_t* band = card.pixel(kCameraFrameWidth - 5, kCameraFrameHeight - 5);
  EXPECT_EQ(band[0], 40);

  // A card held up: black modules at the centre of the bars, on white.
  HeldUpPicture picture{3, {0, 255, 0, 255, 0, 255, 0, 255, 0}};
  // Three modules a side put the middle one, value 0, over the centre of the bars.
  const RgbImage held = drawTestCard({"Back Camera", "back", 1234, &picture});
  const std::uint8_t* centre = held.pixel(kCameraFrameWidth / 2, kTestCardBarsHeight / 2);
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  EXPECT_NE(held.rgb, card.rgb);
}

TEST(TestCard, TheSameSceneGivesTheSamePicture) {
  const RgbImage a = drawTestCard({"Back Camera", "back", 1000, nullptr});
  EXPECT_EQ(drawTestCard({"Back Camera", "back", 1000, nullptr}).rgb, a.rgb);
}

// The card's time is the run's: from the main queue's start, not from its clock's origin (on the
// real clock that is the host's uptime).
TEST(TestCard, ShowsTheTimeSinceTheRunStarted) {
  auto clock = std::make_unique<VirtualClock>();
  // Set before the queue takes the clock. After the advance the clock reads 5 h + 1234 ms, yet the
  // card must show 1234, not 18001234.
  clock->setNow(TimePoint{} + std::chrono::hours(5));
  MainQueue queue(std::move(clock));
  MainQueue::install(&queue);
  SimulatedDevice device;
  SimulatedDevice::install(&device);
  queue.advance(milliseconds(1234));
  const auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
  ASSERT_NE(camera, nullptr);
  const RgbImage frame = cameraFrame(*camera, queue.now());
  EXPECT_EQ(frame.rgb, drawTestCard({camera->localizedName(), "back", 1234, nullptr}).rgb);
  // Both globals point at locals of this test, so they are cleared before those go out of scope.
  SimulatedDevice::install(nullptr);
  MainQueue::install(nullptr);

  MainQueue real(std::make_unique<RealClock>());
  EXPECT_LE(real.startTime(), real.now());
  EXPECT_LT(real.now() - real.startTime(), std::chrono::seconds(10));
}

}  // namespace
}  // namespace dvz
