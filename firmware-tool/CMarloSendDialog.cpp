// CMarloSendDialog.cpp - the send dialog's list, choice group and extended part.
#include "firmware-tool/CMarloSendDialog.h"

#include <utility>

#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloStrings.h"

namespace {
// Keeps the state of the send dialog: the module list, the choice between all and single, and the
// extended part, whose open state is remembered per page.
constexpr int kSendTextExtend = 123;
constexpr int kSendTextCollapse = 124;
}  // namespace

std::string CMarloSendDialog::Caption(int id) const {
  return GetMarloTextWithoutAccelerators(m_language, id);
}

bool CMarloSendDialog::AddModule(std::string name, uint32_t position, size_t index) {
  if (index >= kMaxImageModules) return false;
  // Sets the size to exactly index + 1, so it also shortens: index 0 on a list of three leaves one
  // entry. Skipped places stay blank with position 0.
  m_entries.resize(index + 1);
  m_entries[index] = {std::move(name), position};
  return true;
}

int CMarloSendDialog::IndexOfPosition(uint32_t position) const {
  int found = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].position == position) found = static_cast<int>(i);
  }
  return found;
}

void CMarloSendDialog::SetPageKind(int kind) { m_pageKind = kind; }

void CMarloSendDialog::Activate() {
  ChosenEntry = IndexOfPosition(CurrentPosition);
  GroupEnabled = m_entries.size() > 1;
  // A lone module leaves no choice, so it counts as single and cannot be skipped.
  if (!GroupEnabled) AllChecked = false;
  AllModules = AllChecked;
  SkipEnabled = !AllModules && GroupEnabled;
}

void CMarloSendDialog::ChooseAll(bool all) {
  if (!GroupEnabled) return;
  AllChecked = all;
  AllModules = all;
  SkipEnabled = !AllModules;
}

void CMarloSendDialog::ToggleExtended() {
  m_extendedOpen = !m_extendedOpen;
  (m_pageKind == kPageCard ? m_extendedCard : m_extendedSerial) = m_extendedOpen;
  ExtendCaption = Caption(m_extendedOpen ? kSendTextCollapse : kSendTextExtend);
}

void CMarloSendDialog::ResetExtended() {
  // Reads the flag of the current page, so SetPageKind has to come first; any kind but the card
  // page uses the serial flag.
  m_extendedOpen = m_pageKind == kPageCard ? m_extendedCard : m_extendedSerial;
  ExtendCaption = Caption(m_extendedOpen ? kSendTextCollapse : kSendTextExtend);
}
