#pragma once
// Zip archives built in code for the archive tests, including ones that lie about their entries.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qvr::test {

// 2003-05-06 07:08:10.
inline constexpr uint32_t kSomeDosTime =
    (23u << 9 | 5u << 5 | 6u) << 16 | (7u << 11 | 8u << 5 | 5u);

inline std::vector<uint8_t> bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = uint8_t(seed + i * 7 + i / 251);
    return data;
}

inline uint32_t crcOf(const std::vector<uint8_t>& data) {
    return uint32_t(crc32(0, data.data(), uInt(data.size())));
}

// An entry stored as given, with the size and CRC it claims chosen freely.
struct ForgedEntry {
    std::string name;
    std::vector<uint8_t> data;
    uint64_t declaredSize;
    uint32_t declaredCrc;
};

inline ForgedEntry honest(const std::string& name, std::vector<uint8_t> data) {
    const uint64_t size = data.size();
    const uint32_t crc = crcOf(data);
    return {name, std::move(data), size, crc};
}

inline void writeForgedZip(const std::string& path, const std::vector<ForgedEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        info.dosDate = kSomeDosTime;
        ASSERT_EQ(zipOpenNewFileInZip2(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       0 /* stored */, 0, 1 /* raw */),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), unsigned(e.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZipRaw64(zip, e.declaredSize, e.declaredCrc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace qvr::test
