/*
 * Checks a picture cache on disk at two levels: encodeEntry() and decodeEntry() on byte strings in
 * memory, then DiskPictureCache on real folders inside a TempTree. Pictures and keys come from
 * testPicture() and keyFor(), which depend on their arguments alone, so the same picture or key
 * can be built again wherever a test needs it. The folder tests store(), then flush(), and only
 * then look for the files that were stored. A new run is played by building another
 * DiskPictureCache on the same folder, and damage is done behind its back with writeFile().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "engine/disk_cache.h"
#include "engine/temp_tree.h"

using eng::DiskCacheKey;
using eng::DiskPictureCache;
using eng::Image;
using eng::ImagePtr;
using testutil::TempTree;
namespace fs = std::filesystem;

namespace {

// Flat runs and noise, so that both what packs well and what does not go through.
ImagePtr testPicture(int w, int h, int seed) {
  auto img = Image::create(w, h);
  // The xorshift below would stay at 0 for ever if it started there; the small seeds used here
  // keep it non-zero. The same seed gives the same noise.
  uint32_t r = 2463534242u + uint32_t(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img->row(y) + x * 4;
      // The left half is flat, the right half noise. At a width of 1, w / 2 is 0, so the single
      // pixel is noise.
      if (x < w / 2) {
        p[0] = 200, p[1] = 40, p[2] = uint8_t(seed), p[3] = 255;
      } else {
        r ^= r << 13, r ^= r >> 17, r ^= r << 5;
        p[3] = uint8_t(r);
        // Alpha is drawn first because the colours are kept no greater than it, as in
        // premultiplied pixels: with alpha 99 the remainder of a division by 100 is 0 to 99, and
        // with alpha 0 it is 0. The + 1 also rules out a division by zero.
        p[0] = uint8_t((r >> 8) % (p[3] + 1u)), p[1] = uint8_t((r >> 16) % (p[3] + 1u)), p[2] = 0;
      }
    }
  return img;
}

// Keys made from the same text and arguments are equal, so a test may build one again instead of
// keeping it. The kind is fixed at 2; a test that needs another changes it afterwards.
DiskCacheKey keyFor(const std::string& source, int w = 40, int h = 30, float scale = 1) {
  DiskCacheKey k;
  k.source = eng::sourceHash(source.data(), source.size());
  k.sourceSize = source.size();
  k.kind = 2;
  k.width = w;
  k.height = h;
  k.scale = scale;
  return k;
}

bool samePixels(const Image& a, const Image& b) {
  // The sizes are compared first, so memcmp() never runs over two pictures of different size. It
  // takes the rows as lying end to end, width * 4 bytes each.
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), size_t(a.width()) * a.height() * 4) == 0;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // the next line of a test can read it. Missing parent folders are not created.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception. The order of
  // names is unspecified, so callers compare a single name or just the number of them.
  for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  return out;
}

}  // namespace

TEST(DiskCacheEntry, GivesBackTheSamePixelsAndScale) {
  // The first element spells out std::tuple because the type of the list is deduced from it; the
  // others are converted to it.
  for (auto [w, h, scale] : {std::tuple{40, 30, 1.0f}, {1, 1, 1.0f}, {300, 7, 2.0f}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ImagePtr img = testPicture(w, h, 7);
    DiskCacheKey key = keyFor("<svg/>", w, h, scale);
    const std::string bytes = eng::encodeEntry(key, *img);
    ASSERT_FALSE(bytes.empty());
    std::string why;
    ImagePtr back = eng::decodeEntry(key, bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(samePixels(*img, *back));
    EXPECT_EQ(back->scale(), scale);
  }
  // A drawing at its own size (0 x 0 asked) keeps the size it was made at.
  ImagePtr own = testPicture(33, 12, 1);
  DiskCacheKey key = keyFor("<svg/>", 0, 0);
  const std::string bytes = eng::encodeEntry(key, *own);
  ImagePtr back = eng::decodeEntry(key, bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*own, *back));
}

TEST(DiskCacheEntry, RefusesEveryDamagedOrForeignEntry) {
  ImagePtr img = testPicture(64, 48, 3);
  const DiskCacheKey key = keyFor("the drawing", 64, 48);
  const std::string good = eng::encodeEntry(key, *img);
  // Works on a copy, so good stays whole for the next case. XOR with a non-zero value changes the
  // byte whatever it held.
  auto flipped = [&](size_t at) {
    std::string b = good;
    b[at] = char(b[at] ^ 0x5a);
    return b;
  };
  // Each case brings the key to decode with, so damaged bytes under the right key and whole bytes
  // under a wrong key go through one loop.
  struct Case {
    const char* what;
    std::string bytes;
    DiskCacheKey key;
  };
  DiskCacheKey otherSource = keyFor("another drawing", 64, 48), otherSize = keyFor("the drawing", 64, 49),
               otherScale = keyFor("the drawing", 64, 48, 2), otherKind = key;
  otherKind.kind = 1;
  const Case cases[] = {
      {"empty", "", key},
      {"half a header", good.substr(0, 20), key},
      {"header only", good.substr(0, 56), key},
      {"cut in the pixels", good.substr(0, good.size() / 2), key},
      {"last byte missing", good.substr(0, good.size() - 1), key},
      {"a byte too many", good + "x", key},
      {"magic", flipped(0), key},
      {"format version", flipped(4), key},
      {"stored size", flipped(40), key},
      {"a pixel byte", flipped(good.size() / 2), key},
      {"the checksum", flipped(good.size() - 2), key},
      {"another source", good, otherSource},
      {"another size asked", good, otherSize},
      {"another scale", good, otherScale},
      {"another maker", good, otherKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(eng::decodeEntry(c.key, c.bytes.data(), c.bytes.size(), &why));
    // A refusal must also give its reason, not just a null picture.
    EXPECT_FALSE(why.empty());
  }
  // The control: the same bytes and key, undamaged, still decode, so the refusals above come from
  // what each case changed.
  EXPECT_TRUE(eng::decodeEntry(key, good.data(), good.size()));
}

TEST(DiskCacheEntry, NamesDifferForEveryPartOfTheKey) {
  const DiskCacheKey base = keyFor("a", 10, 10);
  // keys[0] stays as the base and each of the others differs from it in one field, so two equal
  // names would leave the set smaller than the vector.
  std::vector<DiskCacheKey> keys(6, base);
  keys[1].source ^= 1;
  keys[2].sourceSize += 1;
  keys[3].kind += 1;
  keys[4].width += 1;
  keys[5].scale = 2;
  std::set<std::string> names;
  for (auto& k : keys) names.insert(k.fileName());
  EXPECT_EQ(names.size(), keys.size());
  EXPECT_TRUE(base.fileName().ends_with(DiskPictureCache::kEntrySuffix));
  // These differ only in the ninth byte, so a hash that read whole groups of eight and dropped the
  // rest would fail here. In the next pair only the length tells the inputs apart, as the second
  // is a single zero byte.
  EXPECT_NE(eng::sourceHash("abcdefgh1", 9), eng::sourceHash("abcdefgh2", 9));
  EXPECT_NE(eng::sourceHash("", 0), eng::sourceHash("\0", 1));
}

TEST(DiskCache, KeepsPicturesBetweenRunsAndMakesBadEntriesAgain) {
  TempTree tree;
  const fs::path dir = tree.root() / "data" / "cache";
  ImagePtr img = testPicture(40, 30, 5);
  const DiskCacheKey key = keyFor("bed");
  {
    // Nothing here has created the folder or its parent, so the first load must be a plain miss
    // and the store has to make both.
    DiskPictureCache cache(dir.string());
    EXPECT_FALSE(cache.load(key));
    cache.store(key, img);
    cache.flush();
    EXPECT_EQ(cache.counts().written, 1);
  }
  // Only the entry: its temporary went by the rename.
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{key.fileName()});
  {
    DiskPictureCache cache(dir.string());
    ImagePtr back = cache.load(key);
    ASSERT_TRUE(back);
    EXPECT_TRUE(samePixels(*img, *back));
    // Same source but one row taller: a different key, so a miss. It adds nothing to the hits and
    // leaves no note.
    EXPECT_FALSE(cache.load(keyFor("bed", 40, 31)));
    EXPECT_EQ(cache.counts().hits, 1);
    EXPECT_TRUE(cache.takeNotes().empty());
  }
  // Damaged on disk: not used, removed, and said once however many there are.
  const std::string good = readFile(dir / key.fileName());
  const DiskCacheKey second = keyFor("chair");
  {
    DiskPictureCache cache(dir.string());
    cache.store(second, img);
    cache.flush();
  }
  // Both files keep their names, so the next cache still finds them and it is their content that
  // gets them refused. No cache object is open on the folder while they are changed.
  writeFile(dir / key.fileName(), good.substr(0, good.size() - 10));
  writeFile(dir / second.fileName(), "garbage");
  DiskPictureCache cache(dir.string());
  EXPECT_FALSE(cache.load(key));
  EXPECT_FALSE(cache.load(second));
  EXPECT_FALSE(fs::exists(dir / key.fileName()));
  EXPECT_FALSE(fs::exists(dir / second.fileName()));
  EXPECT_EQ(cache.counts().bad, 2);
  const auto notes = cache.takeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("made again"), std::string::npos) << notes[0];
  // takeNotes() hands the notes over and empties the list, so a second call finds nothing.
  EXPECT_TRUE(cache.takeNotes().empty());
  // Made again and kept again.
  cache.store(key, img);
  cache.flush();
  ImagePtr again = cache.load(key);
  ASSERT_TRUE(again);
  EXPECT_TRUE(samePixels(*img, *again));
}

// The pictures the build shipped: read when the run's own folder lacks them, never written,
// touched or removed, and not copied into the run's folder; a bad one is only a miss.
TEST(DiskCache, ShippedPicturesAreReadButNeverWritten) {
  TempTree tree;
  const fs::path shipped = tree.root() / "shipped", dir = tree.root() / "data" / "cache";
  ImagePtr bed = testPicture(40, 30, 5), chair = testPicture(40, 30, 6);
  const DiskCacheKey bedKey = keyFor("bed"), chairKey = keyFor("chair"), lampKey = keyFor("lamp");
  {
    // The shipped folder is filled by an ordinary cache that has it as its own folder; below, the
    // same path is passed as the third argument instead.
    DiskPictureCache build(shipped.string());
    build.store(bedKey, bed);
    build.store(chairKey, chair);
    build.flush();
  }
  writeFile(shipped / chairKey.fileName(), "garbage");
  // Taken after the last write to the folder, to be compared at the end. Loading from the run's
  // own folder counts as a use, and here that must not show on the shipped file.
  const auto stamp = fs::last_write_time(shipped / bedKey.fileName());
  DiskPictureCache cache(dir.string(), DiskPictureCache::kDefaultMaxBytes, shipped.string());
  ImagePtr back = cache.load(bedKey);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*bed, *back));
  EXPECT_FALSE(cache.load(chairKey));
  EXPECT_FALSE(cache.load(lampKey));
  EXPECT_EQ(cache.counts().hits, 1);
  // One load raises both counters: a shipped hit is counted among the hits as well. The two misses
  // are the spoilt chair and the lamp, which is in neither folder.
  EXPECT_EQ(cache.counts().shippedHits, 1);
  EXPECT_EQ(cache.counts().misses, 2);
  // What is made for the run goes into its own folder only.
  cache.store(lampKey, bed);
  cache.flush();
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{lampKey.fileName()});
  EXPECT_EQ(namesIn(shipped).size(), 2u);
  EXPECT_EQ(readFile(shipped / chairKey.fileName()), "garbage") << "a bad shipped entry is left as it is";
  EXPECT_EQ(fs::last_write_time(shipped / bedKey.fileName()), stamp);
  const auto notes = cache.takeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("shipped"), std::string::npos) << notes[0];
  // The run's own entry comes first.
  cache.store(bedKey, chair);
  cache.flush();
  ImagePtr own = cache.load(bedKey);
  ASSERT_TRUE(own);
  EXPECT_TRUE(samePixels(*chair, *own));
}

TEST(DiskCache, StartRemovesTemporariesLeftByAKilledRun) {
  TempTree tree;
  const fs::path dir = tree.root() / "cache";
  fs::create_directories(dir);
  const std::string entry = keyFor("bed").fileName();
  writeFile(dir / (entry + ".4242.tmp"), "half written");
  writeFile(dir / "notes.tmp", "not ours");  // another program's temporary stays
  DiskPictureCache cache(dir.string());
  // Nothing was stored, but the flush lets whatever the cache does at its start finish before the
  // files are looked at.
  cache.flush();
  EXPECT_FALSE(fs::exists(dir / (entry + ".4242.tmp")));
  EXPECT_TRUE(fs::exists(dir / "notes.tmp"));
}

TEST(DiskCache, StaysUnderItsBoundDroppingTheLeastRecentlyUsed) {
  TempTree tree;
  const fs::path dir = tree.root() / "cache";
  // Noise does not pack: each entry is about 64 x 64 x 4 bytes.
  std::vector<DiskCacheKey> keys;
  std::vector<ImagePtr> pictures;
  for (int i = 0; i < 6; ++i) {
    keys.push_back(keyFor("picture " + std::to_string(i), 64, 64));
    auto img = Image::create(64, 64);
    uint32_t r = 12345u + uint32_t(i);
    for (int b = 0; b < 64 * 64 * 4; ++b) {
      r ^= r << 13, r ^= r >> 17, r ^= r << 5;
      img->data()[b] = uint8_t(r);
    }
    pictures.push_back(img);
  }
  const uint64_t entry = eng::encodeEntry(keys[0], *pictures[0]).size();
  // The bound is 4.5 entries. The spare half takes up small differences in size between entries,
  // so four fit and a fifth goes over.
  DiskPictureCache cache(dir.string(), entry * 4 + entry / 2);
  // Sets back the file's write time, which stands for its last use. The file must already be
  // there, as this form of last_write_time() throws otherwise; hence the flush before each call.
  auto setUsed = [&](int i, int secondsAgo) {
    fs::last_write_time(dir / keys[i].fileName(), fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  };
  for (int i = 0; i < 4; ++i) {
    cache.store(keys[i], pictures[i]);
    cache.flush();
    // Gives ages of 100, 99, 98 and 97 seconds, so the order does not hang on how finely the file
    // system keeps time.
    setUsed(i, 100 - i);  // 0 the oldest
  }
  EXPECT_EQ(namesIn(dir).size(), 4u);  // under the bound of 4.5 entries
  // Using the oldest makes it the newest.
  ASSERT_TRUE(cache.load(keys[0]));
  cache.store(keys[4], pictures[4]);
  cache.flush();
  // Over the bound: down to three quarters of it, the least recently used first (1, then 2).
  EXPECT_FALSE(fs::exists(dir / keys[1].fileName()));
  EXPECT_FALSE(fs::exists(dir / keys[2].fileName()));
  // Three quarters of 4.5 is 3.375, so three entries were left: 0, 3 and 4. This one makes four,
  // under the bound again, and the evicted count stays at 2.
  cache.store(keys[5], pictures[5]);
  cache.flush();
  for (int i : {0, 3, 4, 5}) EXPECT_TRUE(fs::exists(dir / keys[i].fileName())) << i;
  EXPECT_EQ(cache.counts().evicted, 2);
}

TEST(DiskCache, AFolderThatCannotBeWrittenIsSaidOnceAndCostsNothingElse) {
  TempTree tree;
  writeFile(tree.root() / "file", "a plain file where the folder should be");
  // The parent of the folder is a plain file, so it cannot be created whatever rights the test
  // runs with; taking away permissions would not stop a superuser.
  DiskPictureCache cache((tree.root() / "file" / "cache").string());
  ImagePtr img = testPicture(8, 8, 1);
  cache.store(keyFor("a"), img);
  // A second failed store, so that the single note below shows the failure is not repeated for
  // each picture.
  cache.store(keyFor("b"), img);
  cache.flush();
  EXPECT_FALSE(cache.load(keyFor("a")));
  EXPECT_EQ(cache.counts().written, 0);
  const auto notes = cache.takeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("cannot write"), std::string::npos) << notes[0];
}
