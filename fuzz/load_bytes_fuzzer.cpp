// SPDX-License-Identifier: GPL-3.0-or-later
// Load any bytes as the temporary log: never a crash, the file is left byte
// for byte as it was, and every byte is still there as a character: valid
// UTF-8 as it is, each other byte as its Windows-1252 character; UTF-16
// behind its byte-order mark as UTF-16. Bytes that are plainly no text are
// refused with a message. The runs allow inputs of 64 KiB from the start
// (fuzz/run): lines hundreds of times longer than a record.

#include <cstdint>
#include <string>

#include "check.h"
#include "core/temp_log.h"
#include "reference.h"
#include "temp_folder.h"

namespace fz = vadozoz::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fz::FuzzFolder folder;
    static const vadozoz::LogLocation location = vadozoz::LogLocation::At(folder.path());
    folder.Clear();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fz::WriteBytes(location.TempLog(), bytes);

    const vadozoz::LoadOutcome loaded = vadozoz::LoadTempLog(location);
    FUZZ_CHECK(fz::ReadBytes(location.TempLog()) == bytes, "loading changed the file");
    FUZZ_CHECK(folder.EntryCount() == 1);
    const auto expected = fz::LoadedText(bytes);
    if (!expected) {
        FUZZ_CHECK(loaded.status == vadozoz::LoadStatus::Failed, "bytes that are no text were loaded");
        const std::string start = "Impossibile leggere il log temporaneo " + location.TempLog().string() + ": ";
        FUZZ_CHECK(loaded.message.text.compare(0, start.size(), start) == 0, "%s", loaded.message.text.c_str());
        return 0;
    }
    FUZZ_CHECK(loaded.status == vadozoz::LoadStatus::Loaded, "%s", loaded.message.text.c_str());

    FUZZ_CHECK(fz::DecodeUtf8(loaded.text), "the loaded text is not UTF-8");
    FUZZ_CHECK(fz::OnlyCrLfLineEnds(loaded.text));
    // UTF-8 is kept; each byte that starts no UTF-8 character is read on its
    // own as Windows-1252, and nothing around it changes.
    FUZZ_CHECK(loaded.text == *expected);
    return 0;
}
