// cccplugin_interface.h - what a product-configurator engine plug-in offers ("cccplugin_interface").
//
// The script class "ccc_plugin" forwards each method to the operation of the same name. Most
// reading operations return their text as a cwstr_buffer (script/bindings/Functors.h): the host
// copies the text and hands it back to the engine's own release, so no memory crosses
// allocators. Each operation ending in "H" works on the model handle given first; the others on
// the current model.
#pragma once

#include "script/plugins/plugin_interface.h"

// Declares the abstract boundary between the script host and a configurator engine: a model is
// loaded or cloned, questioned and answered, then saved, previewed or freed. Most model operations
// come in two forms with the same parameters, one of them led by a model handle. Loading, the CAD
// queries, the API language and the preview have no handle form. Texts travel as UTF-16, except
// language and country, which are narrow strings.
struct cwstr_buffer;

// LoadPlugin passes kInterfaceName along and then casts the object statically to this class, so
// the name is what ties a plug-in to this table of operations.
class cccplugin_interface : public plugin_interface {
public:
  // What GetInterfaceName answers.
  static constexpr const char* kInterfaceName = "cccplugin_interface";

  virtual void cleanUp() = 0;
  // This result and those of getValue and setValue are bare pointers, which carry no release of
  // their own as the cwstr_buffer results do.
  virtual const char16_t* getVersion(const char16_t* part) = 0;
  virtual const char16_t* getValue(const char16_t* name) = 0;
  virtual const char16_t* setValue(const char16_t* name, const char16_t* value) = 0;
  virtual int32_t getThreadId() = 0;
  virtual int32_t loadModel(const char16_t* model) = 0;
  // A name of its own instead of an overload keeps a member pointer such as
  // &cccplugin_interface::loadModel unambiguous.
  virtual int32_t loadModel2(const char16_t* model, const char16_t* options) = 0;
  virtual int32_t cloneModel() = 0;
  virtual bool freeModel() = 0;
  // The forward declaration is enough to declare a return by value; code that calls or implements
  // the operation needs the full definition of cwstr_buffer.
  virtual cwstr_buffer getConfig() = 0;
  virtual cwstr_buffer getConfigFrom(int32_t index) = 0;
  virtual cwstr_buffer getAnswerAt(int32_t index) = 0;
  virtual cwstr_buffer getAnswers() = 0;
  virtual cwstr_buffer getQuestionAt(int32_t index) = 0;
  virtual cwstr_buffer getQuestions() = 0;
  virtual cwstr_buffer getQuestionsAnswers() = 0;
  virtual cwstr_buffer getBOM() = 0;
  virtual cwstr_buffer getCadNames() = 0;
  virtual cwstr_buffer getCadOptions(const char16_t* name) = 0;
  virtual bool setApiLanguage(const char* language, const char* country) = 0;
  virtual bool setLanguage(const char* language, const char* country) = 0;
  virtual bool setAnswerAt(int32_t index, const char16_t* answer) = 0;
  virtual bool setAnswerAt2(int32_t index, const char16_t* answer) = 0;
  virtual bool setAnswers(const char16_t* answers) = 0;
  virtual bool setQuestionsAnswers(const char16_t* questionsAnswers) = 0;
  virtual cwstr_buffer checkQuestionsAnswers(const char16_t* questionsAnswers) = 0;
  virtual bool saveAs(const char16_t* file, const char16_t* format, const char16_t* options, int32_t flags,
                      bool overwrite) = 0;
  virtual bool saveAsPixelfile(const char16_t* file, const char16_t* format, int32_t width, int32_t height,
                               int32_t flags, bool overwrite) = 0;
  // The handle goes in front and the other parameters keep their order: saveAs(file, format, ...)
  // becomes saveAsH(model, file, format, ...).
  virtual int32_t cloneModelH(int32_t model) = 0;
  virtual bool freeModelH(int32_t model) = 0;
  virtual cwstr_buffer getConfigH(int32_t model) = 0;
  virtual cwstr_buffer getConfigFromH(int32_t model, int32_t index) = 0;
  virtual cwstr_buffer getAnswerAtH(int32_t model, int32_t index) = 0;
  virtual cwstr_buffer getAnswersH(int32_t model) = 0;
  virtual cwstr_buffer getQuestionAtH(int32_t model, int32_t index) = 0;
  virtual cwstr_buffer getQuestionsH(int32_t model) = 0;
  virtual cwstr_buffer getQuestionsAnswersH(int32_t model) = 0;
  virtual cwstr_buffer getBOMH(int32_t model) = 0;
  virtual bool setLanguageH(int32_t model, const char* language, const char* country) = 0;
  virtual bool setAnswerAtH(int32_t model, int32_t index, const char16_t* answer) = 0;
  virtual bool setAnswerAt2H(int32_t model, int32_t index, const char16_t* answer) = 0;
  virtual bool setAnswersH(int32_t model, const char16_t* answers) = 0;
  virtual bool setQuestionsAnswersH(int32_t model, const char16_t* questionsAnswers) = 0;
  virtual cwstr_buffer checkQuestionsAnswersH(int32_t model, const char16_t* questionsAnswers) = 0;
  virtual bool saveAsH(int32_t model, const char16_t* file, const char16_t* format, const char16_t* options,
                       int32_t flags, bool overwrite) = 0;
  virtual bool saveAsPixelfileH(int32_t model, const char16_t* file, const char16_t* format, int32_t width,
                                int32_t height, int32_t flags, bool overwrite) = 0;
  virtual int32_t createPreview3D(int32_t window, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // An operation inserted before this one shifts the virtual table slots behind it, and plug-ins
  // built for the former order would be entered at the wrong operation.
  virtual bool refreshPreview3D() = 0;
};
