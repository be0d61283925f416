// FetraTestArchives.h - update archives the updater's tests build with libarchive's writer: 7z
// archives of files, folders and links, and xz files of one content.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <vector>

struct CTestArchiveItem {
  std::string path;
  std::string data;
  unsigned type = AE_IFREG;
  unsigned mode = 0644;
  std::string symlink;   // the target of a symbolic link
  std::string hardlink;  // the item a hard link names
};

// Writes a 7z archive of the items; stored (not compressed) when store, so the data can be
// found in the file. False when the writer refuses a step.
inline bool WriteTest7z(const std::string& path, const std::vector<CTestArchiveItem>& items,
                        bool store = false) {
  archive* writer = archive_write_new();
  bool written =
      archive_write_set_format_7zip(writer) == ARCHIVE_OK &&
      (!store || archive_write_set_format_option(writer, "7zip", "compression", "store") == ARCHIVE_OK) &&
      archive_write_open_filename(writer, path.c_str()) == ARCHIVE_OK;
  for (const CTestArchiveItem& item : items) {
    if (!written) break;
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.path.c_str());
    archive_entry_set_filetype(entry, item.type);
    archive_entry_set_perm(entry, item.mode);
    archive_entry_set_mtime(entry, 1700000000, 0);
    if (!item.symlink.empty()) archive_entry_set_symlink(entry, item.symlink.c_str());
    if (!item.hardlink.empty()) archive_entry_set_hardlink(entry, item.hardlink.c_str());
    archive_entry_set_size(entry, static_cast<la_int64_t>(item.data.size()));
    written = archive_write_header(writer, entry) == ARCHIVE_OK &&
              (item.data.empty() || archive_write_data(writer, item.data.data(), item.data.size()) ==
                                        static_cast<la_ssize_t>(item.data.size()));
    archive_entry_free(entry);
  }
  written = archive_write_close(writer) == ARCHIVE_OK && written;
  archive_write_free(writer);
  return written;
}

// Writes data as an xz-compressed file (one item, no path).
inline bool WriteTestXz(const std::string& path, const std::string& data) {
  archive* writer = archive_write_new();
  bool written = archive_write_set_format_raw(writer) == ARCHIVE_OK &&
                 archive_write_add_filter_xz(writer) == ARCHIVE_OK &&
                 archive_write_open_filename(writer, path.c_str()) == ARCHIVE_OK;
  archive_entry* entry = archive_entry_new();
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_pathname(entry, "data");
  archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
  written = written && archive_write_header(writer, entry) == ARCHIVE_OK &&
            archive_write_data(writer, data.data(), data.size()) == static_cast<la_ssize_t>(data.size());
  archive_entry_free(entry);
  written = archive_write_close(writer) == ARCHIVE_OK && written;
  archive_write_free(writer);
  return written;
}
