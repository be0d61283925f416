// FetraTestArchives.h - update archives the updater's tests build with libarchive's writer: 7z
// archives of files, folders and links, and xz files of one content.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <utility>
#include <vector>

// One item; 7z holds no hard links, so there is no way to give one.
struct CTestArchiveItem {
  CTestArchiveItem(std::string itemPath, std::string itemData, unsigned itemType = AE_IFREG,
                   unsigned itemMode = 0644, std::string linkTarget = std::string())
      : path(std::move(itemPath)),
        data(std::move(itemData)),
        type(itemType),
        mode(itemMode),
        symlink(std::move(linkTarget)) {}
  std::string path;
  std::string data;
  unsigned type;
  unsigned mode;
  std::string symlink;  // the target of a symbolic link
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
