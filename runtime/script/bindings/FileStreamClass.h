// FileStreamClass.h - FileStream: scripts read and write files through a C library stream.
//
// A stream is narrow (bytes) or wide. A mode with "ccs=" followed by "UTF-8", "UTF-16LE" or
// "UNICODE" (taken as UTF-16LE; the name's letter case is free) opens a wide stream: the file is
// opened in byte mode with the text before "ccs=" as its mode, and the stream translates
// between UTF-16 units in memory and the encoding in the file. A byte-order mark at the start of
// a file opened for reading ("r" modes) is skipped; a new file gets none. The text flag "t"
// translates nothing: a file keeps its "\n" line ends. Any other encoding name refuses the open.
//
// No method raises a script error: without an open file every method answers its neutral value.
// The static functions readFile and writeFile read or write a whole file; the class and its
// static functions are refused to restricted evaluations (the registry and the static-function
// call refuse them).
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNMemBuffer.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

// The flags of a mode text, which is lower-cased first with every "utf8" turned into "utf-8":
// wide when it contains "ccs=", text when it contains a "t" that stands before the first "ccs="
// (so the "t" of "utf" never counts).
void FileStreamModeFlags(CLunexString& mode, bool& wide, bool& text);

// The encoding of the file behind a wide stream.
enum class EFileStreamEncoding { kBytes, kUtf8, kUtf16Le };

class Bind_FileStream final : public ObjectBind {
public:
  // The class factory and the static initialiser (readFile, writeFile).
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  static void AddStatics(QNBExecContext* context, OBVal* classValue);

  Bind_FileStream() = default;
  // Closes the file.
  ~Bind_FileStream() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The methods (script names in lower camel case).
  void Construct(const CLunexString& path, const CLunexString& mode);
  [[nodiscard]] bool Open(const CLunexString& path, const CLunexString& mode);
  void Close();
  void SetBufferSize(unsigned int size);
  unsigned int GetBufferSize() const;
  CLunexString ReadLine();
  CLunexString Read(unsigned int count);
  [[nodiscard]] bool WriteLine(ArgSymt& arguments);
  [[nodiscard]] bool Write(const CLunexString& text);
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] bool Eof() const;
  void Flush();
  [[nodiscard]] int GetChar();
  void PutChar(int unit);
  [[nodiscard]] bool Error() const;
  [[nodiscard]] bool Ok() const;
  [[nodiscard]] int64_t GetSize() const;
  [[nodiscard]] int64_t Tell() const;
  [[nodiscard]] bool Seek(int offset, int origin);
  int FromCurrent() const;
  int FromEnd() const;
  int FromStart() const;
  void Rewind();
  [[nodiscard]] int ReadBinaryInt();
  void WriteBinaryInt(int value);

private:
  std::FILE* m_file = nullptr;
  bool m_wide = false;
  bool m_text = false;
  unsigned int m_bufferSize = 0x20000;
  QNMemBuffer<char> m_bytes;
  QNMemBuffer<unsigned short> m_units;
  EFileStreamEncoding m_encoding = EFileStreamEncoding::kBytes;
  // The low surrogate of a character read from a UTF-8 file, given by the next unit read.
  int m_pendingUnit = -1;
};

}  // namespace QNB
