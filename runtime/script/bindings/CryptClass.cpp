// CryptClass.cpp - the Crypt script class over QNCryptCompress.
#include "script/bindings/CryptClass.h"

#include "foundation/log/QNLogTrace.h"
#include "script/bindings/Functors.h"

namespace QNB {

IObjectBind* Bind_Crypt::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_Crypt(), context, node, table, true);
}

bool Bind_Crypt::RegisterMethods(bool rebind) {
  // Without a table there is nothing to add methods to, so the binding is refused before the value
  // is set.
  if (GetTable() == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  if (!rebind) (void)SetValue(new QNBValue<QNCryptCompress>(&m_codec, false), false);
  using Self = Bind_Crypt;
  using Codec = QNCryptCompress;
  // The chain stops at the first method that cannot be added, so false can leave the earlier ones
  // in the table. Most names go straight to the codec; the three bound to this class need a step
  // of their own: a log line, swapped arguments, or a text in place of a status. The functors get
  // the addresses of this object and of its codec member, so neither may move while the methods
  // are in use.
  return AddMethod("setKey", *this, 2, MakeFunctor(&m_codec, &Codec::SetKey)) &&
         AddMethod("setCompressionLevel", *this, 1, MakeFunctor(&m_codec, &Codec::SetCompressionLevel)) &&
         AddMethod("setOperationMode", *this, 1, MakeFunctor(this, &Self::SetOperationMode)) &&
         AddMethod("encrypt", *this, 1, MakeFunctor(&m_codec, &Codec::EncryptString)) &&
         AddMethod("decrypt", *this, 1, MakeFunctor(&m_codec, &Codec::DecryptString)) &&
         AddMethod("encryptFile", *this, 2, MakeFunctor(&m_codec, &Codec::EncryptFile)) &&
         AddMethod("decryptFile", *this, 2, MakeFunctor(&m_codec, &Codec::DecryptFile)) &&
         AddMethod("isCryptedFile", *this, 2, MakeFunctor(&m_codec, &Codec::IsCryptedFile)) &&
         AddMethod("getLastErrorMsg", *this, 0, MakeFunctor(&m_codec, &Codec::GetLastErrorMsg)) &&
         AddMethod("writeFile", *this, 2, MakeFunctor(this, &Self::WriteFile)) &&
         AddMethod("readFile", *this, 1, MakeFunctor(this, &Self::ReadFile));
}

bool Bind_Crypt::SetOperationMode(const CLunexString& name) {
  // The codec decides which names are valid. A refused name returns here, before the log line, so
  // the log speaks only of modes that were recorded.
  if (!m_codec.SetOperationMode(name)) return false;
  if (name != "ECB") {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: Crypt.setOperationMode: \"" << name << "\" is recorded, the codec encrypts in ECB]\n";
  }
  return true;
}

bool Bind_Crypt::WriteFile(const CLunexString& path, const CLunexString& text) {
  // Scripts pass the path first, the codec wants the text first, so the two are swapped here. Both
  // are texts, and the compiler would not notice a mix-up.
  return m_codec.WriteStringToFile(text, path);
}

CLunexString Bind_Crypt::ReadFile(const CLunexString& path) {
  CLunexString text;
  // A file that cannot be decoded leaves the reason in the last error text and text empty.
  (void)m_codec.ReadFileToString(path, text);
  // A container with empty content and a failed read both come back as "".
  return text;
}

}  // namespace QNB
