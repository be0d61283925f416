// CryptClass.h - Crypt: the program's encryption codec for scripts, one codec per object.
//
// Each object owns a QNCryptCompress, so its key, compression level, operation mode and last
// error text touch neither other objects nor the program's own use of the codec. A new codec is
// keyed with the installation's container key; keys are never logged. Texts are encrypted block
// by block into lower-case hexadecimal; files go into the "LXCRYPT001" container.
//
// The codec encrypts block by block whatever mode is recorded: setOperationMode("CBC") and
// "CFB" answer true, as callers may test, and write a log line saying so.
//
// Crypt is a restricted class: restricted evaluations cannot make one.
#pragma once

#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_Crypt final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // "ECB", "CBC" or "CFB" recorded with true (a log line for the two the codec does not apply);
  // false and nothing changed for any other name.
  [[nodiscard]] bool SetOperationMode(const CLunexString& name);
  // The container written with the text as its content.
  [[nodiscard]] bool WriteFile(const CLunexString& path, const CLunexString& text);
  // The content of the container (or scrambled-format) file; "" when it cannot be decoded.
  CLunexString ReadFile(const CLunexString& path);

  QNCryptCompress& GetCodec() noexcept { return m_codec; }

private:
  QNCryptCompress m_codec;
};

}  // namespace QNB
