// MailPlugin.cpp - the methods of "email_plugin", in the order of the interface.
#include "script/plugins/MailPlugin.h"

namespace QNB {

// Lets scripts compose and send e-mail through a plug-in. Create makes the object; RegisterMethods
// loads the plug-in and binds its operations. A mail is built over several calls, from newMail
// through the setters to sendMail, and the host stores nothing between them, so the draft lives in
// the plug-in object alone.
IObjectBind* Bind_MailPlugin::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_MailPlugin(), context, node, table, true);
}

bool Bind_MailPlugin::RegisterMethods(bool rebind) {
  // Loading again would replace the object that holds the draft.
  if (rebind) return GetPlugin() != nullptr;
  if (!LoadAndHold()) return false;
  using I = email_interface;
  bool added = CPluginMethod<&I::cleanUp>::Add(*this, "cleanUp");
  added = CPluginMethod<&I::getValue>::Add(*this, "getValue") && added;
  added = CPluginMethod<&I::setValue>::Add(*this, "setValue") && added;
  added = CPluginMethod<&I::openMapi>::Add(*this, "openMapi") && added;
  added = CPluginMethod<&I::openSmtp>::Add(*this, "openSmtp") && added;
  added = CPluginMethod<&I::openHttp>::Add(*this, "openHttp") && added;
  // Closing leaves the plug-in object in place; it is released with the script object.
  added = CPluginMethod<&I::close>::Add(*this, "close") && added;
  added = CPluginMethod<&I::isOpen>::Add(*this, "isOpen") && added;
  added = CPluginMethod<&I::newMail>::Add(*this, "newMail") && added;
  added = CPluginMethod<&I::sendMail>::Add(*this, "sendMail") && added;
  added = CPluginMethod<&I::setFrom>::Add(*this, "setFrom") && added;
  added = CPluginMethod<&I::setReplyTo>::Add(*this, "setReplyTo") && added;
  added = CPluginMethod<&I::addTo>::Add(*this, "addTo") && added;
  added = CPluginMethod<&I::addCC>::Add(*this, "addCC") && added;
  added = CPluginMethod<&I::addBCC>::Add(*this, "addBCC") && added;
  added = CPluginMethod<&I::setSubject>::Add(*this, "setSubject") && added;
  added = CPluginMethod<&I::setText>::Add(*this, "setText") && added;
  added = CPluginMethod<&I::setHtml>::Add(*this, "setHtml") && added;
  added = CPluginMethod<&I::addAttachment>::Add(*this, "addAttachment") && added;
  added = CPluginMethod<&I::getLastError>::Add(*this, "getLastError") && added;
  // Earlier failures are carried along by added, so one refused name makes the whole result false.
  return added;
}

}  // namespace QNB
