// MarloContainer.cpp - the ZIP reader and writer of IBC containers over libarchive.
#include "firmware-tool/MarloContainer.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <memory>

#include "firmware-tool/MarloLimits.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Converts between ZIP archives and images held in memory, using libarchive. Reading opens the
// container bytes in place and appends the data of successive entries to one string, checking the
// size limit before each append. Writing sends libarchive's output through a callback that appends
// to the caller's string. Smart pointers with the deleters below release the libarchive handles on
// every return path.
struct SMarloArchiveReadFree {
  void operator()(archive* reader) const { archive_read_free(reader); }
};
struct SMarloArchiveWriteFree {
  void operator()(archive* writer) const { archive_write_free(writer); }
};
struct SMarloEntryFree {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// libarchive's write callback: target is the string given to archive_write_open2. Returning the
// full count tells libarchive that the whole block was taken.
la_ssize_t AppendMarloArchiveBytes(archive*, void* target, const void* bytes, size_t count) {
  static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), count);
  return static_cast<la_ssize_t>(count);
}

void LogMarloArchiveFailure(const char* what, archive* handle) {
  const char* reason = archive_error_string(handle);
  QNLogTrace::GetInstance().GetStream() << "[MARLO: IBC container: " << what << ": "
                                        << (reason != nullptr ? reason : "unknown reason") << "]\n";
}

}  // namespace

EMarloContainerRead ReadMarloContainer(std::string_view container, std::string& image, size_t* entries) {
  image.clear();
  if (entries != nullptr) *entries = 0;
  std::unique_ptr<archive, SMarloArchiveReadFree> reader(archive_read_new());
  if (!reader) return EMarloContainerRead::NotZip;
  archive_read_support_format_zip(reader.get());
  if (archive_read_open_memory(reader.get(), container.data(), container.size()) != ARCHIVE_OK) {
    return EMarloContainerRead::NotZip;
  }
  archive_entry* entry = nullptr;
  int status;
  // Only ARCHIVE_OK continues the loop, so even a warning status for a header ends it and leads to
  // NotZip. An archive without entries reaches ARCHIVE_EOF at once and counts as Unpacked with an
  // empty image.
  while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
    if (entries != nullptr) ++*entries;
    char block[16384];
    la_ssize_t got;
    while ((got = archive_read_data(reader.get(), block, sizeof(block))) > 0) {
      // Tested on the unpacked bytes before they are appended, so image never passes the limit
      // whatever sizes the entry headers declare.
      if (image.size() + static_cast<size_t>(got) > kMaxImageBytes) {
        image.clear();
        QNLogTrace::GetInstance().GetStream()
            << "[MARLO: IBC container refused: its entries hold more than " << kMaxImageBytes << " bytes]\n";
        return EMarloContainerRead::TooLarge;
      }
      image.append(block, static_cast<size_t>(got));
    }
    // status is still ARCHIVE_OK here, so a data error fails the ARCHIVE_EOF test below and drops
    // the bytes unpacked so far.
    if (got < 0) break;
  }
  if (status != ARCHIVE_EOF) {
    image.clear();
    return EMarloContainerRead::NotZip;
  }
  return EMarloContainerRead::Unpacked;
}

bool WriteMarloContainer(std::string_view entryName, std::string_view image, std::string& container) {
  container.clear();
  std::unique_ptr<archive, SMarloArchiveWriteFree> writer(archive_write_new());
  std::unique_ptr<archive_entry, SMarloEntryFree> entry(archive_entry_new());
  if (!writer || !entry) {
    QNLogTrace::GetInstance().GetStream() << "[MARLO: IBC container: out of memory]\n";
    return false;
  }
  // A last-block size of 1 keeps libarchive from padding the end of the archive with zero bytes.
  if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(writer.get(), 1) != ARCHIVE_OK ||
      archive_write_open2(writer.get(), &container, nullptr, AppendMarloArchiveBytes, nullptr, nullptr) !=
          ARCHIVE_OK) {
    LogMarloArchiveFailure("cannot start the archive", writer.get());
    return false;
  }
  const std::string name(entryName);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(image.size()));
  // The close is called explicitly because it writes the ZIP's central directory: its failure must
  // be reported, and container is complete only afterwards. On failure container may hold part of
  // an archive.
  if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
      archive_write_data(writer.get(), image.data(), image.size()) != static_cast<la_ssize_t>(image.size()) ||
      archive_write_close(writer.get()) != ARCHIVE_OK) {
    LogMarloArchiveFailure("cannot write the entry", writer.get());
    return false;
  }
  return true;
}
