// CIniFile.h - one section of an INI file, read and written key by key.
//
// An object names a file and a section; every operation works on that pair and goes to the file
// at once, so an object holds no open file and no cached content. An empty file name stands for
// the application's own profile: "<application name>.ini" in the folder
// $XDG_CONFIG_HOME/<application name>/ (default ~/.config), the name taken from CRuntimeContext.
//
// Files follow the Windows profile rules: section and key names compare without ASCII case, the
// first matching section and the first matching key in it win, names and values are trimmed, one
// pair of enclosing quotes is stripped from a value, lines starting with ";" are comments, lines
// end in LF or CR LF. Paths are UTF-8 and may use "\" as well as "/".
//
// A key is absent when reading it with the marker "INIFILEERROR" as default yields the marker, so
// a key whose stored value is that text counts as absent too. A missing or unreadable file reads
// as if every key were absent.
#pragma once

#include "foundation/text/CLunexString.h"

class CLunexStringList;

class CIniFile {
public:
  // While an object of this class lives, the reads of its thread take each file's text as the
  // first read of the batch found it, without asking the file system again: a settings block
  // read key by key comes from one version of its file. A write through CIniFile on the thread
  // is seen by the next read; a change made otherwise is seen by the first read after the batch.
  // Batches nest; the outermost one ends the reuse.
  class CReadBatch {
  public:
    CReadBatch();
    ~CReadBatch();
    CReadBatch(const CReadBatch&) = delete;
    CReadBatch& operator=(const CReadBatch&) = delete;
  };

  CIniFile(const CLunexString& fileName, const CLunexString& section);
  virtual ~CIniFile();

  // The value text of the key in the section, or the default when the key (or the file, or the
  // application profile) is absent. Values of any length come back whole.
  virtual CLunexString GetString(const CLunexString& key, const CLunexString& defaultValue) const;
  // The value read as a decimal integer (leading blanks, optional sign, digits; anything else ends
  // the number, no digits give 0, values beyond the int range clip to it), or the default when
  // the key is absent.
  virtual int GetInt(const CLunexString& key, int defaultValue) const;
  // The value read as a number in the "C" rules (no digits give 0), or the default when the key
  // is absent.
  virtual double GetDouble(const CLunexString& key, double defaultValue) const;

  // Writes the key into the section: an existing key is updated in place, a new key goes at the
  // end of its section, a new section at the end of the file, and a missing file is created.
  // Every other line stays as it was. A value with blanks at either end, or enclosed in a pair of
  // quotes, is written inside double quotes, so that it reads back as written. The file is replaced whole, so
  // a failed write leaves the old file untouched. False on any failure: no application profile, a folder that
  // does not exist, no permission, or a section, key or value that cannot be stored as one line (a line break
  // in any of them, "=" in the key or "]" in the section); a failed replacement of the file is logged with
  // its step and system error.
  [[nodiscard]] virtual bool WriteString(const CLunexString& key, const CLunexString& value);
  // The value formatted "%d".
  [[nodiscard]] virtual bool WriteInt(const CLunexString& key, int value);
  // The value formatted "%f" (six decimals, "." as decimal point).
  [[nodiscard]] virtual bool WriteDouble(const CLunexString& key, double value);

  // One routine serves loading and saving of a settings block. Reading: value becomes the stored
  // value (it keeps its incoming value when the key is absent) and the result tells whether the
  // key exists. Writing: the value is written and the result is the write's success. A bool is
  // stored as 1 or 0 and read as any non-zero integer.
  [[nodiscard]] virtual bool ExchangeBool(bool reading, const CLunexString& key, bool& value);
  [[nodiscard]] virtual bool ExchangeString(bool reading, const CLunexString& key, CLunexString& value);
  [[nodiscard]] virtual bool ExchangeInt(bool reading, const CLunexString& key, int& value);
  [[nodiscard]] virtual bool ExchangeDouble(bool reading, const CLunexString& key, double& value);

  void SetSection(const CLunexString& section);
  bool HasKey(const CLunexString& key) const;

  // The file name, or, without one, the application's name followed by ".INI" (empty when no
  // application name is set).
  CLunexString GetFileName() const;

  // The raw text of the section as it stands in the file named by GetFileName: from the line
  // after the first "[<section>]" (compared byte for byte, found anywhere in the file) up to the
  // next "[" or the end of the file. False, with text unchanged, when the file name or the
  // section is empty, the file cannot be read, or the header does not occur.
  [[nodiscard]] bool GetSectionText(CLunexString& text) const;
  // Fills keys with the non-empty lines of GetSectionText, each line holding "=" cut to the
  // trimmed text before it (the key's name), other lines (comments) as they are. Returns the
  // number of entries; 0 and keys unchanged when the section text is not available.
  int GetKeys(CLunexStringList& keys) const;

private:
  CLunexString GetSystemPath() const;

  CLunexString m_fileName;
  CLunexString m_section;
};
