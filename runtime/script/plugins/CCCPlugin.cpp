// CCCPlugin.cpp - the methods of "ccc_plugin", in the order of the interface.
#include "script/plugins/CCCPlugin.h"

namespace QNB {

// Gives scripts an object whose methods are carried out by a plug-in of the type
// cccplugin_interface. Create passes a new object to CreateBound; RegisterMethods loads the
// plug-in and then ties each script name to one operation. The calls share the single plug-in
// object in m_interface and run through Forward, which turns an exception into a neutral result
// and a log line. Loading has to come first, since a failed load returns before a single name is
// bound.
IObjectBind* Bind_CCCPlugin::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CCCPlugin(), context, node, table, true);
}

bool Bind_CCCPlugin::RegisterMethods(bool rebind) {
  // Answers from the plug-in already held; loading a second one here would lose the pointer to the
  // first.
  if (rebind) return GetPlugin() != nullptr;
  // With fewer than two creation arguments, library and class come from the settings: for a class
  // written as ccc_plugin the loader reads PLUGINS.CCC_PLUGIN.LIBFILE and
  // PLUGINS.CCC_PLUGIN.LIBCLASS. An empty class name becomes the library's file name without
  // folder and extension.
  if (!LoadAndHold()) return false;
  using I = cccplugin_interface;
  // An operation bound here must be declared in cccplugin_interface itself. For one inherited from
  // a base interface the member pointer has the base's type, and Add would not compile for this
  // object.
  bool added = CPluginMethod<&I::cleanUp>::Add(*this, "cleanUp");
  added = CPluginMethod<&I::getVersion>::Add(*this, "getVersion") && added;
  added = CPluginMethod<&I::getValue>::Add(*this, "getValue") && added;
  added = CPluginMethod<&I::setValue>::Add(*this, "setValue") && added;
  added = CPluginMethod<&I::getThreadId>::Add(*this, "getThreadId") && added;
  added = CPluginMethod<&I::loadModel>::Add(*this, "loadModel") && added;
  // Variants need names of their own: the template argument must name exactly one operation, so an
  // overloaded one could not be given as &I::name.
  added = CPluginMethod<&I::loadModel2>::Add(*this, "loadModel2") && added;
  added = CPluginMethod<&I::cloneModel>::Add(*this, "cloneModel") && added;
  added = CPluginMethod<&I::freeModel>::Add(*this, "freeModel") && added;
  added = CPluginMethod<&I::getConfig>::Add(*this, "getConfig") && added;
  added = CPluginMethod<&I::getConfigFrom>::Add(*this, "getConfigFrom") && added;
  added = CPluginMethod<&I::getAnswerAt>::Add(*this, "getAnswerAt") && added;
  added = CPluginMethod<&I::getAnswers>::Add(*this, "getAnswers") && added;
  added = CPluginMethod<&I::getQuestionAt>::Add(*this, "getQuestionAt") && added;
  added = CPluginMethod<&I::getQuestions>::Add(*this, "getQuestions") && added;
  added = CPluginMethod<&I::getQuestionsAnswers>::Add(*this, "getQuestionsAnswers") && added;
  added = CPluginMethod<&I::getBOM>::Add(*this, "getBOM") && added;
  added = CPluginMethod<&I::getCadNames>::Add(*this, "getCadNames") && added;
  added = CPluginMethod<&I::getCadOptions>::Add(*this, "getCadOptions") && added;
  added = CPluginMethod<&I::setApiLanguage>::Add(*this, "setApiLanguage") && added;
  added = CPluginMethod<&I::setLanguage>::Add(*this, "setLanguage") && added;
  added = CPluginMethod<&I::setAnswerAt>::Add(*this, "setAnswerAt") && added;
  added = CPluginMethod<&I::setAnswerAt2>::Add(*this, "setAnswerAt2") && added;
  added = CPluginMethod<&I::setAnswers>::Add(*this, "setAnswers") && added;
  added = CPluginMethod<&I::setQuestionsAnswers>::Add(*this, "setQuestionsAnswers") && added;
  added = CPluginMethod<&I::checkQuestionsAnswers>::Add(*this, "checkQuestionsAnswers") && added;
  added = CPluginMethod<&I::saveAs>::Add(*this, "saveAs") && added;
  added = CPluginMethod<&I::saveAsPixelfile>::Add(*this, "saveAsPixelfile") && added;
  // From here to saveAsPixelfileH, 18 operations mirror the 21 from cloneModel to saveAsPixelfile;
  // getCadNames, getCadOptions and setApiLanguage have no counterpart with H. The compiler does
  // not compare the text with the operation, so a wrong H in the text would bind the wrong name
  // unnoticed.
  added = CPluginMethod<&I::cloneModelH>::Add(*this, "cloneModelH") && added;
  added = CPluginMethod<&I::freeModelH>::Add(*this, "freeModelH") && added;
  added = CPluginMethod<&I::getConfigH>::Add(*this, "getConfigH") && added;
  added = CPluginMethod<&I::getConfigFromH>::Add(*this, "getConfigFromH") && added;
  added = CPluginMethod<&I::getAnswerAtH>::Add(*this, "getAnswerAtH") && added;
  added = CPluginMethod<&I::getAnswersH>::Add(*this, "getAnswersH") && added;
  added = CPluginMethod<&I::getQuestionAtH>::Add(*this, "getQuestionAtH") && added;
  added = CPluginMethod<&I::getQuestionsH>::Add(*this, "getQuestionsH") && added;
  added = CPluginMethod<&I::getQuestionsAnswersH>::Add(*this, "getQuestionsAnswersH") && added;
  added = CPluginMethod<&I::getBOMH>::Add(*this, "getBOMH") && added;
  added = CPluginMethod<&I::setLanguageH>::Add(*this, "setLanguageH") && added;
  added = CPluginMethod<&I::setAnswerAtH>::Add(*this, "setAnswerAtH") && added;
  added = CPluginMethod<&I::setAnswerAt2H>::Add(*this, "setAnswerAt2H") && added;
  added = CPluginMethod<&I::setAnswersH>::Add(*this, "setAnswersH") && added;
  added = CPluginMethod<&I::setQuestionsAnswersH>::Add(*this, "setQuestionsAnswersH") && added;
  added = CPluginMethod<&I::checkQuestionsAnswersH>::Add(*this, "checkQuestionsAnswersH") && added;
  added = CPluginMethod<&I::saveAsH>::Add(*this, "saveAsH") && added;
  added = CPluginMethod<&I::saveAsPixelfileH>::Add(*this, "saveAsPixelfileH") && added;
  added = CPluginMethod<&I::createPreview3D>::Add(*this, "createPreview3D") && added;
  added = CPluginMethod<&I::refreshPreview3D>::Add(*this, "refreshPreview3D") && added;
  // False means that at least one name was refused; the names accepted before and after it stay
  // bound.
  return added;
}

}  // namespace QNB
