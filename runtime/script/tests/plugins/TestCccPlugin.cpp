// TestCccPlugin.cpp - a product-configurator engine plug-in that records its calls and holds no
// model.
//
// Class Ccc. Every buffer result is a fresh copy of its operation's name, freed by Release,
// except getBOM and getBOMH (release but no text) and getCadNames (a static text and no
// release). Release records the text, then overwrites and frees it: a host that read the text
// after the release would see "X" or a sanitizer report. createPreview3D answers the sum of its
// five integers.
#include <string>

#include "TestPluginCalls.h"
#include "script/bindings/Functors.h"
#include "script/plugins/cccplugin_interface.h"

namespace {

// The text must end with a zero unit and come from new char16_t[], as Text allocates it. Recording
// has to come first, because the loop destroys the content; the loop leaves the terminator in
// place.
void Release(char16_t* text) {
  TestPluginRecord().calls.push_back("Ccc.release(" + Narrow(text) + ")");
  for (char16_t* unit = text; *unit != 0; ++unit) *unit = u'X';
  delete[] text;
}

// Each override passes on the fixed answer, the operation's name and then the arguments in the
// order received. A test can therefore check from the record which method the host reached and
// whether the arguments arrived unchanged and in order.
class CTestCcc final : public TTestValuePlugin<cccplugin_interface> {
public:
  CTestCcc() : TTestValuePlugin("Ccc") {}
  // The answer is a string literal that lives as long as the plug-in is loaded, so this result has
  // no release function.
  const char16_t* getVersion(const char16_t* part) override { return Answer(u"1.0", "getVersion", part); }
  int32_t getThreadId() override { return Answer(7, "getThreadId"); }
  // The model calls answer different numbers, 1, 2 and 3 for loadModel, loadModel2 and cloneModel,
  // so a call routed to the wrong method shows in the script's result as well as in the record.
  int32_t loadModel(const char16_t* model) override { return Answer(1, "loadModel", model); }
  int32_t loadModel2(const char16_t* model, const char16_t* options) override {
    return Answer(2, "loadModel2", model, options);
  }
  int32_t cloneModel() override { return Answer(3, "cloneModel"); }
  bool freeModel() override { return Answer(true, "freeModel"); }
  cwstr_buffer getConfig() override { return Text("getConfig"); }
  cwstr_buffer getConfigFrom(int32_t index) override { return Text("getConfigFrom", index); }
  cwstr_buffer getAnswerAt(int32_t index) override { return Text("getAnswerAt", index); }
  cwstr_buffer getAnswers() override { return Text("getAnswers"); }
  cwstr_buffer getQuestionAt(int32_t index) override { return Text("getQuestionAt", index); }
  cwstr_buffer getQuestions() override { return Text("getQuestions"); }
  cwstr_buffer getQuestionsAnswers() override { return Text("getQuestionsAnswers"); }
  // A release function with a null text is a case the host must handle: there is nothing to read,
  // and Release reads through its pointer, so it must not be called with this one.
  cwstr_buffer getBOM() override { return Answer(cwstr_buffer{&Release, nullptr}, "getBOM"); }
  cwstr_buffer getCadNames() override {
    // The array is static because the buffer hands out its address beyond the call. It is not
    // const since the buffer's text pointer is writable, and the null release tells the host not
    // to free it.
    static char16_t names[] = u"cad";
    return Answer(cwstr_buffer{nullptr, names}, "getCadNames");
  }
  cwstr_buffer getCadOptions(const char16_t* name) override { return Text("getCadOptions", name); }
  // Language and country are narrow strings, unlike the wide texts used for models, answers and
  // files, so the host has to convert them differently.
  bool setApiLanguage(const char* language, const char* country) override {
    return Answer(true, "setApiLanguage", language, country);
  }
  bool setLanguage(const char* language, const char* country) override {
    return Answer(true, "setLanguage", language, country);
  }
  bool setAnswerAt(int32_t index, const char16_t* answer) override {
    return Answer(true, "setAnswerAt", index, answer);
  }
  bool setAnswerAt2(int32_t index, const char16_t* answer) override {
    return Answer(true, "setAnswerAt2", index, answer);
  }
  bool setAnswers(const char16_t* answers) override { return Answer(true, "setAnswers", answers); }
  bool setQuestionsAnswers(const char16_t* both) override {
    return Answer(true, "setQuestionsAnswers", both);
  }
  cwstr_buffer checkQuestionsAnswers(const char16_t* both) override {
    return Text("checkQuestionsAnswers", both);
  }
  bool saveAs(const char16_t* file, const char16_t* format, const char16_t* options, int32_t flags,
              bool overwrite) override {
    return Answer(true, "saveAs", file, format, options, flags, overwrite);
  }
  bool saveAsPixelfile(const char16_t* file, const char16_t* format, int32_t width, int32_t height,
                       int32_t flags, bool overwrite) override {
    return Answer(true, "saveAsPixelfile", file, format, width, height, flags, overwrite);
  }
  // From here on the methods ending in H take the model's number as first argument and record it
  // first. The answer depends on it: cloning model 4 gives 5, which shows that the number came
  // through.
  int32_t cloneModelH(int32_t model) override { return Answer(model + 1, "cloneModelH", model); }
  bool freeModelH(int32_t model) override { return Answer(true, "freeModelH", model); }
  cwstr_buffer getConfigH(int32_t model) override { return Text("getConfigH", model); }
  cwstr_buffer getConfigFromH(int32_t model, int32_t index) override {
    return Text("getConfigFromH", model, index);
  }
  cwstr_buffer getAnswerAtH(int32_t model, int32_t index) override {
    return Text("getAnswerAtH", model, index);
  }
  cwstr_buffer getAnswersH(int32_t model) override { return Text("getAnswersH", model); }
  cwstr_buffer getQuestionAtH(int32_t model, int32_t index) override {
    return Text("getQuestionAtH", model, index);
  }
  cwstr_buffer getQuestionsH(int32_t model) override { return Text("getQuestionsH", model); }
  cwstr_buffer getQuestionsAnswersH(int32_t model) override { return Text("getQuestionsAnswersH", model); }
  // The same null text with a release function as in getBOM, reached through a model number.
  cwstr_buffer getBOMH(int32_t model) override {
    return Answer(cwstr_buffer{&Release, nullptr}, "getBOMH", model);
  }
  bool setLanguageH(int32_t model, const char* language, const char* country) override {
    return Answer(true, "setLanguageH", model, language, country);
  }
  bool setAnswerAtH(int32_t model, int32_t index, const char16_t* answer) override {
    return Answer(true, "setAnswerAtH", model, index, answer);
  }
  bool setAnswerAt2H(int32_t model, int32_t index, const char16_t* answer) override {
    return Answer(true, "setAnswerAt2H", model, index, answer);
  }
  bool setAnswersH(int32_t model, const char16_t* answers) override {
    return Answer(true, "setAnswersH", model, answers);
  }
  bool setQuestionsAnswersH(int32_t model, const char16_t* both) override {
    return Answer(true, "setQuestionsAnswersH", model, both);
  }
  cwstr_buffer checkQuestionsAnswersH(int32_t model, const char16_t* both) override {
    return Text("checkQuestionsAnswersH", model, both);
  }
  bool saveAsH(int32_t model, const char16_t* file, const char16_t* format, const char16_t* options,
               int32_t flags, bool overwrite) override {
    return Answer(true, "saveAsH", model, file, format, options, flags, overwrite);
  }
  // Window sizes and flags are neighbouring integers, so only the recorded order reveals two of
  // them being swapped.
  bool saveAsPixelfileH(int32_t model, const char16_t* file, const char16_t* format, int32_t width,
                        int32_t height, int32_t flags, bool overwrite) override {
    return Answer(true, "saveAsPixelfileH", model, file, format, width, height, flags, overwrite);
  }
  int32_t createPreview3D(int32_t window, int32_t x, int32_t y, int32_t width, int32_t height) override {
    // The sum shows that all five integers arrived: 1, 10, 20, 300 and 200 give 531. Swapped
    // values would give the same sum, and for those the record has to be compared.
    return Answer(window + x + y + width + height, "createPreview3D", window, x, y, width, height);
  }
  bool refreshPreview3D() override { return Answer(true, "refreshPreview3D"); }

private:
  // A buffer holding a fresh copy of the operation's name, for Release to free.
  template <class... A>
  cwstr_buffer Text(const char* operation, A... arguments) const {
    const std::string name(operation);
    // One unit more than the name, for the terminator that Release and the host rely on to find
    // the end.
    auto* text = new char16_t[name.size() + 1];
    // Widening unit by unit is enough because the operation names are plain ASCII.
    for (size_t i = 0; i < name.size(); ++i) text[i] = static_cast<char16_t>(name[i]);
    text[name.size()] = 0;
    // Ownership passes to the host with the buffer: the text stays allocated until the host calls
    // the release function, once.
    return Answer(cwstr_buffer{&Release, text}, operation, arguments...);
  }
};

}  // namespace

extern "C" {
// C linkage keeps the symbol's name unmangled and default visibility exports it, so the host can
// look it up in the loaded library. Each call creates a new object.
__attribute__((visibility("default"))) PDL::DynamicClass* CreateCcc() { return new CTestCcc(); }
}
