// Test helpers for the file layer: a temporary folder tree and a store-only zip writer, so that
// pack tests need no external tool.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace testutil {

// The CRC-32 that zip headers carry, worked out bit by bit without a table. Empty data gives 0.
inline uint32_t crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  // Unsigned bytes matter: a negative char would be sign-extended and flip the upper bits of crc.
  for (unsigned char c : data) {
    crc ^= c;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A zip archive holding the entries uncompressed ("stored").
inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The central directory grows alongside the entries and is appended after the last one.
  std::string out, central;
  auto u16 = [](std::string& s, uint32_t v) {
    // Low byte first, as zip requires, whatever the host's byte order.
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
  };
  auto u32 = [&](std::string& s, uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  const uint32_t dosTime = 0, dosDate = (1 << 5) | 1;  // 1980-01-01
  for (auto& [name, data] : entries) {
    // Taken before the local header is written, because the central record must point at that
    // header.
    uint32_t offset = uint32_t(out.size()), crc = crc32(data), size = uint32_t(data.size());
    u32(out, 0x04034b50);
    u16(out, 20); u16(out, 0); u16(out, 0); u16(out, dosTime); u16(out, dosDate);
    // Stored data has equal compressed and uncompressed sizes, hence the size twice.
    u32(out, crc); u32(out, size); u32(out, size);
    u16(out, uint32_t(name.size())); u16(out, 0);
    out += name;
    out += data;

    u32(central, 0x02014b50);
    u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0); u16(central, dosTime); u16(central, dosDate);
    u32(central, crc); u32(central, size); u32(central, size);
    u16(central, uint32_t(name.size())); u16(central, 0); u16(central, 0); u16(central, 0); u16(central, 0);
    u32(central, 0); u32(central, offset);
    central += name;
  }
  uint32_t cdOffset = uint32_t(out.size());
  out += central;
  u32(out, 0x06054b50);
  u16(out, 0); u16(out, 0);
  // Counts are 16-bit fields, so keep below 65536 entries. An empty list still gives a valid
  // 22-byte archive.
  u16(out, uint32_t(entries.size())); u16(out, uint32_t(entries.size()));
  u32(out, uint32_t(central.size())); u32(out, cdOffset);
  u16(out, 0);
  return out;
}

// A fresh folder under the system's temp folder, removed with the object.
class TempTree {
 public:
  TempTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lavira-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer.
    root_ = mkdtemp(buf.data());
  }
  ~TempTree() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder a second time, while the other object still uses it.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string path(const std::string& rel) const { return (root_ / rel).string(); }
  // As path(), with the folders on the way made.
  std::string newFile(const std::string& rel) const {
    std::filesystem::create_directories((root_ / rel).parent_path());
    return path(rel);
  }
  void write(const std::string& rel, const std::string& data) const {
    auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read once
    // write() returns.
    std::ofstream(p, std::ios::binary) << data;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testutil
