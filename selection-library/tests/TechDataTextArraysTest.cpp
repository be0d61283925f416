// TechDataTextArraysTest.cpp - technical data as texts through _TechData: text array, single values, parallel
// arrays, catalogue data.
//
// The expected texts come from the rows of data/techdb.sql; formatted values are written with
// "." and compared with the library's separator.
#include "TechDataServerFixture.h"

namespace {

// The elements of a 7 x n array of BSTR, texts joined by "|".
TextRows ElementsOfTextArray(const SAFEARRAY* array) {
  int32_t lastText = -1, lastElement = -1;
  VARTYPE type = VT_EMPTY;
  // The checks run from left to right, so type and bounds are only asked of an array with two
  // dimensions. SafeArray counts dimensions from 1, and an upper bound of 6 with indices from 0
  // means seven texts.
  if (SafeArrayGetDim(array) != 2 || FAILED(SafeArrayGetVartype(array, &type)) || type != VT_BSTR ||
      FAILED(SafeArrayGetUBound(array, 1, &lastText)) || lastText != 6 ||
      FAILED(SafeArrayGetUBound(array, 2, &lastElement))) {
    // Errors come back as a marker row, because ASSERT macros cannot be used in a function that
    // returns a value. The marker then shows up in the caller's comparison.
    return {"<not a 7 x n array of texts>"};
  }
  TextRows elements;
  for (int32_t element = 0; element <= lastElement; ++element) {
    std::string row;
    for (int32_t text = 0; text <= 6; ++text) {
      // The text position belongs to the first dimension, the element number to the second.
      int32_t indices[2] = {text, element};
      CBstr value;
      // SafeArrayGetElement hands out a copy of the text, which the CBstr frees at the end of each
      // round.
      if (FAILED(SafeArrayGetElement(array, indices, value.Receive()))) return {"<bad element>"};
      // Empty texts still get their bar, so a row has six bars and every text keeps its position.
      if (text > 0) row += "|";
      row += value.ToUtf8();
    }
    elements.push_back(row);
  }
  return elements;
}

// The result code and count start with values that a successful read replaces, so a call that
// wrote nothing stands out.
struct STextArrayRead {
  HRESULT hr = E_FAIL;
  int32_t count = -1;
  TextRows elements;  // every element, counted or not
};

// A null alteWerte means the argument is left out, which reads the older values just as true
// would.
STextArrayRead ReadTextArray(_TechData& techData, const char16_t* code, tdDatenart kind = tdAlles,
                             VARIANT_BOOL* alteWerte = nullptr) {
  CBstr text(code);
  SAFEARRAY* array = nullptr;
  STextArrayRead read;
  read.hr = techData.ReadDataII(text.Get(), &array, kind, nullptr, alteWerte, &read.count);
  // Copied before the array is destroyed. The number of elements comes from the array's bounds,
  // not from the count, which is how uncounted elements become visible.
  if (array != nullptr) read.elements = ElementsOfTextArray(array);
  // The caller owns the array the read has created. After a failure the pointer may still be null,
  // and destroying that is expected to return S_OK too.
  EXPECT_EQ(S_OK, SafeArrayDestroy(array));
  return read;
}

// The texts of a parallel output array; "<empty>" for an Empty element.
TextRows TextsOfParallelArray(const CVariantValue& value) {
  // The type is tested first, since parray only has a meaning for an array Variant.
  if (value.Type() != (VT_ARRAY | VT_VARIANT) || SafeArrayGetDim(value.Get().parray) != 1)
    return {"<no vector>"};
  int32_t lower = -1, upper = -1;
  if (FAILED(SafeArrayGetLBound(value.Get().parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(value.Get().parray, 1, &upper))) {
    return {"<no bounds>"};
  }
  TextRows texts;
  for (int32_t index = lower; index <= upper; ++index) {
    CVariantValue element;
    if (FAILED(SafeArrayGetElement(value.Get().parray, &index, element.Ptr()))) return {"<bad element>"};
    // An Empty element and an element holding an empty text are different results, so Empty gets a
    // marker of its own.
    texts.push_back(element.Type() == VT_EMPTY ? "<empty>" : ToText(element.Get()));
  }
  return texts;
}

// The texts expected in an output array of 151: the given ones, then Empty elements.
TextRows PaddedTo151(TextRows texts) {
  // Two given texts are followed by 149 markers; a full list of 151 stays as it is.
  texts.resize(151, "<empty>");
  return texts;
}

}  // namespace

// Adds nothing to the fixture; it only gives these tests a suite name of their own, which TEST_F
// takes from the class.
class TechDataTextArraysTest : public TechDataServerTest {};

TEST_F(TechDataTextArraysTest, TextArrayOfMainBrakeAndPartRows) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  // The text array always takes the German descriptions; "P-0-4011" keeps the item's own, and the
  // device code is built from the working code with an empty unit.
  ASSERT_EQ(S_OK, techData->put_Englisch(VARIANT_TRUE));
  STextArrayRead controller = ReadTextArray(*techData.Get(), u"DQC010-1-NN");
  ASSERT_EQ(S_OK, controller.hr) << TakeTechDataErrorText();
  EXPECT_EQ(6, controller.count);
  // Both currents appear as crest values. For I_nenn the 14.1 stands beside the 10.0 seen further
  // down, and 10.0 times the square root of 2 is 14.14. For I_max, 42.4 stands beside 30.0 in the
  // same way.
  EXPECT_EQ(WithLibrarySeparator(TextRows{
                "I_nenn|IN|14.1|A|Wirksamer Dauerstrom|P-0-4046|Reglerdaten",
                "I_max|Imax|42.4|A|Verstärker-Spitzenstrom|S-0-0110|Reglerdaten",
                "U_DC_nenn|UDC|540|V|Nennspannung des Zwischenkreises||Reglerdaten",
                "f_PWM|fPWM|8|kHz|Taktfrequenz|P-0-4011|Reglerdaten",
                "P_V|PV|160|W|Verlustleistung bei Dauerstrom||Reglerdaten",
                "Geraetekennung||30435144;002D3031;00000000;0;0;0001||Gerätekennung|P-0-3000|Reglerdaten",
            }),
            controller.elements);

  // ReadData is the read with the older generation's crest values; without them the values show.
  CBstr code(u"DQC010-1-NN");
  SAFEARRAY* array = nullptr;
  int32_t count = -1;
  // The null before the count leaves out an optional argument. ReadData has no switch for the
  // older values, so it has to match the read above, which left that switch out.
  ASSERT_EQ(S_OK, techData->ReadData(code.Get(), &array, tdAlles, nullptr, &count));
  EXPECT_EQ(controller.count, count);
  EXPECT_EQ(controller.elements, ElementsOfTextArray(array));
  EXPECT_EQ(S_OK, SafeArrayDestroy(array));
  VARIANT_BOOL current = VARIANT_FALSE;
  STextArrayRead withoutCrest = ReadTextArray(*techData.Get(), u"DQC010-1-NN", tdAlles, &current);
  ASSERT_EQ(S_OK, withoutCrest.hr);
  // at() throws on an empty list, which the test framework reports as a failure, whereas plain
  // indexing would be undefined.
  EXPECT_EQ(WithLibrarySeparator("I_nenn|IN|10.0|A|Wirksamer Dauerstrom|P-0-4046|Reglerdaten"),
            withoutCrest.elements.at(0));

  // The brake's elements follow the motor's, all with the description of the first brake row.
  STextArrayRead motor = ReadTextArray(*techData.Get(), u"SMQ092C-3000-1", tdAuswahldaten);
  ASSERT_EQ(S_OK, motor.hr) << TakeTechDataErrorText();
  EXPECT_EQ(21, motor.count);
  // Has to stop the test on a wrong size, because the iterator begin() + 17 below is only valid
  // with at least 17 elements.
  ASSERT_EQ(21u, motor.elements.size());
  // These are elements 17 to 20, the last four of 21. Their shared description belongs to the
  // first brake row, so the text does not describe the inertia, time or power beside it.
  EXPECT_EQ(WithLibrarySeparator(TextRows{
                "M_Br|MBr|9.0|Nm|Haltemoment der Bremse||Bremsendaten",
                "J_Br|JBr|0.00007|kgm²|Haltemoment der Bremse||Bremsendaten",
                "t_Br_auf|t1|35|ms|Haltemoment der Bremse||Bremsendaten",
                "P_Br|PBr|12.0|W|Haltemoment der Bremse||Bremsendaten",
            }),
            TextRows(motor.elements.begin() + 17, motor.elements.end()));

  // A kit motor of the third family: its own items, then the one rotor inertia of its part with
  // the greatest stored text ("9" above "12").
  STextArrayRead kit = ReadTextArray(*techData.Get(), u"QXZ4N10-0300-1");
  ASSERT_EQ(S_OK, kit.hr) << TakeTechDataErrorText();
  EXPECT_EQ(6, kit.count);
  // Only the first and the last of the six elements are compared: the motor's own torque and the
  // inertia taken from its part. "9" wins over "12" because texts are compared character by
  // character and "9" sorts after "1".
  EXPECT_EQ((TextRows{"M_0|M0|" + WithLibrarySeparator("12.0") + "|Nm|Stillstandsdrehmoment||Motordaten",
                      "J_ROT|Jrot|9|kgcm²|Rotorträgheitsmoment des Teils||Teiledaten"}),
            (TextRows{kit.elements.at(0), kit.elements.at(5)}));
  EXPECT_EQ(6u, kit.elements.size());
}

TEST_F(TechDataTextArraysTest, BrakeWithoutDataLeavesAnUncountedElement) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  const std::string counted[] = {WithLibrarySeparator("Wert_1|W1|1.5|mm|Katalogwert 1||Katalogdaten"),
                                 "Bremse||NB20||Haltebremse||Katalogdaten"};
  STextArrayRead all = ReadTextArray(*techData.Get(), u"SKG020-0000");
  ASSERT_EQ(S_OK, all.hr) << TakeTechDataErrorText();
  // The count is 2 while the array holds 3 elements. A caller that goes by the count never sees
  // the not-found entry; one that goes by the array's bound does.
  EXPECT_EQ(2, all.count);
  EXPECT_EQ((TextRows{counted[0], counted[1], "NB20||nicht gefunden||||Bremsendaten"}), all.elements);
  // Any other data kind ends with the last counted element.
  STextArrayRead selection = ReadTextArray(*techData.Get(), u"SKG020-0000", tdAuswahldaten);
  ASSERT_EQ(S_OK, selection.hr);
  EXPECT_EQ(2, selection.count);
  EXPECT_EQ((TextRows{counted[0], counted[1]}), selection.elements);
}

TEST_F(TechDataTextArraysTest, FailedReadsLeaveTheCallersArguments) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  CBstr code(u"QQQ999Z-0000-0");
  // The three members called below report this same source and text, so it does not show which of
  // them failed.
  const std::string noData = "ReadData|No data found for 'QQQ999Z-0000-0'";

  // A vector of the caller's own, whose pointer must survive the failed read. This differs from
  // members such as GetMotors, which set their out-parameter to null when they fail.
  SAFEARRAY* held = SafeArrayCreateVector(VT_BSTR, 0, 1);
  ASSERT_NE(nullptr, held);
  SAFEARRAY* array = held;
  int32_t count = -1;
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u),
            techData->ReadDataII(code.Get(), &array, tdAlles, nullptr, nullptr, &count));
  EXPECT_EQ(noData, TakeTechDataErrorText());
  EXPECT_EQ(held, array);
  // The array was neither replaced nor freed, so the caller still has to destroy it.
  EXPECT_EQ(S_OK, SafeArrayDestroy(held));

  CVariantValue outputs[6];
  // Filled with a recognisable number, so that a member that cleared or overwrote a slot before
  // finding no rows would be caught.
  for (CVariantValue& output : outputs) output = CVariantValue(int32_t{42});
  EXPECT_EQ(
      static_cast<HRESULT>(0x800403F8u),
      techData->ReadDataWeb(code.Get(), outputs[0].Ptr(), outputs[1].Ptr(), outputs[2].Ptr(),
                            outputs[3].Ptr(), outputs[4].Ptr(), outputs[5].Ptr(), tdAlles, nullptr, &count));
  EXPECT_EQ(noData, TakeTechDataErrorText());
  CBstr kind(u"K");
  BSTR rawKind = kind.Get();
  // The catalogue read has one output fewer than the read before it, as it returns no data kind;
  // the sixth slot is therefore not passed again.
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u),
            techData->ReadDataKatalogWeb(code.Get(), outputs[0].Ptr(), outputs[1].Ptr(), outputs[2].Ptr(),
                                         outputs[3].Ptr(), outputs[4].Ptr(), &rawKind, nullptr, &count));
  EXPECT_EQ(noData, TakeTechDataErrorText());
  // Checked after both calls, so neither may have touched the slots.
  for (const CVariantValue& output : outputs) EXPECT_EQ("42", ToText(output.Get()));
}

TEST_F(TechDataTextArraysTest, ParallelArraysHold151Rows) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  // Expected count and names of one product. The count is that of the rows read and can exceed
  // what the arrays hold.
  struct SWebCase {
    const char16_t* code;
    int32_t count;
    TextRows names;  // the first names, then Empty elements
  };
  TextRows generated;
  // SKG200-0000 has 200 rows but the arrays stop at 151, so only Wert_1 to Wert_151 are expected.
  for (int item = 1; item <= 151; ++item) generated.push_back("Wert_" + std::to_string(item));
  const SWebCase cases[] = {
      {u"SKG200-0000", 200, generated},
      // The brake-not-found element is not counted and never copied.
      {u"SKG020-0000", 2, {"Wert_1", "Bremse"}},
  };
  for (const SWebCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CBstr code(row.code);
    CVariantValue name, wert, einheit, beschreibung, sercosId, datenart;
    int32_t count = -1;
    ASSERT_EQ(S_OK,
              techData->ReadDataWeb(code.Get(), name.Ptr(), wert.Ptr(), einheit.Ptr(), beschreibung.Ptr(),
                                    sercosId.Ptr(), datenart.Ptr(), tdAlles, nullptr, &count))
        << TakeTechDataErrorText();
    // With 200 rows this count is larger than the arrays. A caller looping over them has to stop
    // at their bound, not at the count.
    EXPECT_EQ(row.count, count);
    EXPECT_EQ(PaddedTo151(row.names), TextsOfParallelArray(name));
    // The arrays run in parallel: index 0 of each belongs to the same row, here the first
    // catalogue value with its unit, description and data kind.
    EXPECT_EQ(WithLibrarySeparator("1.5"), TextsOfParallelArray(wert).at(0));
    EXPECT_EQ("mm", TextsOfParallelArray(einheit).at(0));
    EXPECT_EQ("Katalogwert 1", TextsOfParallelArray(beschreibung).at(0));
    // A row without an ID yields an empty text; Empty elements begin only after the last row.
    EXPECT_EQ("", TextsOfParallelArray(sercosId).at(0));
    EXPECT_EQ("Katalogdaten", TextsOfParallelArray(datenart).at(0));
  }
}

TEST_F(TechDataTextArraysTest, CatalogueDataInCatalogueOrderAsStored) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SCatalogueCase {
    const char16_t* code;
    const char16_t* kind;
    int32_t count;
    TextRows names, values, designations;
  };
  TextRows generatedNames, generatedValues;
  // Catalogue order runs against the item numbers here. The first 151 of 200 rows are therefore
  // 200 down to 50, since 200 - 50 + 1 = 151.
  for (int item = 200; item >= 50; --item) {
    generatedNames.push_back("Wert_" + std::to_string(item));
    generatedValues.push_back(std::to_string(item) + ".50");
  }
  // The second product counts 3: two rows of its own and one of its brake. The "Bremse" row that
  // leads to the brake is neither listed nor counted. The values keep their stored point, with no
  // change to the library's separator.
  const SCatalogueCase cases[] = {
      {u"SKG200-0000", u"K", 200, generatedNames, generatedValues, {"Katalogbezeichnung 200"}},
      // The "Bremse" row names the brake, whose rows of the same kind follow.
      {u"SKG010-0000",
       u"K",
       3,
       {"Wert_2", "Wert_1", "M_Br_Katalog"},
       {"2.50", "1.50", "4.00"},
       {"Katalogbezeichnung 2", "Katalogbezeichnung 1", "Haltemoment"}},
  };
  for (const SCatalogueCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CBstr code(row.code), kind(row.kind);
    BSTR rawKind = kind.Get();
    CVariantValue name, wert, einheit, beschreibung, sercosId;
    int32_t count = -1;
    ASSERT_EQ(S_OK,
              techData->ReadDataKatalogWeb(code.Get(), name.Ptr(), wert.Ptr(), einheit.Ptr(),
                                           beschreibung.Ptr(), sercosId.Ptr(), &rawKind, nullptr, &count))
        << TakeTechDataErrorText();
    EXPECT_EQ(row.count, count);
    EXPECT_EQ(PaddedTo151(row.names), TextsOfParallelArray(name));
    EXPECT_EQ(PaddedTo151(row.values), TextsOfParallelArray(wert));
    TextRows designations = TextsOfParallelArray(beschreibung);
    // Cuts the result to the number of designations given, so the generated product is compared in
    // its first row only and the other one in all three.
    designations.resize(row.designations.size());
    EXPECT_EQ(row.designations, designations);
  }

  // A kind the product has no rows of fails with the no-data error.
  CBstr code(u"SKG010-0000"), kind(u"T");
  BSTR rawKind = kind.Get();
  CVariantValue outputs[5];
  int32_t count = -1;
  // The product exists and has rows of kind K, so the error depends on the requested kind as well
  // as on the code.
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u),
            techData->ReadDataKatalogWeb(code.Get(), outputs[0].Ptr(), outputs[1].Ptr(), outputs[2].Ptr(),
                                         outputs[3].Ptr(), outputs[4].Ptr(), &rawKind, nullptr, &count));
  EXPECT_EQ("ReadData|No data found for 'SKG010-0000'", TakeTechDataErrorText());
}

TEST_F(TechDataTextArraysTest, SingleValuesAsStored) {
  // The changed row serves the code DQV120-1 read at the end of the test: in an SQL pattern the
  // underscore of "DQV120-_" stands for any one character.
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "UPDATE TECHNISCHEDATEN SET WERT = NULL WHERE TYPENSCHLUESSEL = 'DQV120-_' AND LFDNR = 2;");
  ASSERT_TRUE(techData);
  struct SValueCase {
    const char16_t* code;
    const char16_t* name;
    const char16_t* component;  // null: left out
    // No value means that a null pointer is passed, which is a case of its own beside true and
    // false.
    std::optional<bool> alteWerte;
    const char* value;
  };
  // An item without a row is a success with the text "NotFound", not an error, so callers have to
  // compare the text. Item names are case-sensitive: "I_0" is found for the motor, "i_0" is not.
  const SValueCase cases[] = {
      // The crest value as stored, whatever the separator; without the older values the value.
      {u"SMQ092C-3000-1", u"I_0", nullptr, std::nullopt, "8.49"},
      {u"SMQ092C-3000-1", u"I_0", nullptr, false, "6.0"},
      // A row stored under "%" serves every code of the family.
      {u"SMQ071B-6000-0", u"dT_Wicklung", nullptr, std::nullopt, "100"},
      // Rows of no additional component serve every one asked for.
      {u"DQC010-1-NN", u"I_max", u"XX", false, "30.0"},
      {u"SMQ092C-3000-1", u"i_0", nullptr, std::nullopt, "NotFound"},
      {u"DQC010-1-NN", u"I_0", nullptr, std::nullopt, "NotFound"},
  };
  for (const SValueCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.code) + " " + Utf16ToUtf8(row.name));
    // The component text exists even when it is left out; the choice between its address and null
    // is made at the call.
    CBstr code(row.code), name(row.name), component(row.component != nullptr ? row.component : u"");
    BSTR rawName = name.Get(), rawComponent = component.Get();
    // The fallback true never reaches the member, because a null pointer is passed when the option
    // has no value.
    VARIANT_BOOL alteWerte = row.alteWerte.value_or(true) ? VARIANT_TRUE : VARIANT_FALSE;
    CBstr value;
    ASSERT_EQ(S_OK, techData->GetValueForItemII(code.Get(), &rawName,
                                                row.component != nullptr ? &rawComponent : nullptr,
                                                row.alteWerte ? &alteWerte : nullptr, value.Receive()))
        << TakeTechDataErrorText();
    EXPECT_EQ(row.value, value.ToUtf8());
    // The older member has no argument for the older values, so it can only be compared where that
    // argument was left out. There both have to give the same text, such as 8.49 for I_0.
    if (!row.alteWerte) {
      CBstr older;
      ASSERT_EQ(S_OK, techData->GetValueForItem(code.Get(), &rawName,
                                                row.component != nullptr ? &rawComponent : nullptr,
                                                older.Receive()));
      EXPECT_EQ(row.value, older.ToUtf8());
    }
  }

  // A value row whose value is NULL.
  CBstr code(u"DQV120-1"), name(u"P_max");
  BSTR rawName = name.Get();
  CBstr value;
  // The row exists but its value is NULL, which is an error and not "NotFound".
  EXPECT_EQ(static_cast<HRESULT>(0x800405E8u),
            techData->GetValueForItemII(code.Get(), &rawName, nullptr, nullptr, value.Receive()));
  const std::string nullUse = RuntimeErrorDescription(kErrorInvalidUseOfNull);
  EXPECT_EQ("TechData.GetValueForItem|" + nullUse, TakeTechDataErrorText());
  EXPECT_EQ(static_cast<HRESULT>(0x800405E8u),
            techData->GetValueForItem(code.Get(), &rawName, nullptr, value.Receive()));
  // Code and description match those of GetValueForItemII, but the source is "ReadData", while the
  // newer member reports "TechData.GetValueForItem". Callers that look at the source have to
  // expect both.
  EXPECT_EQ("ReadData|" + nullUse, TakeTechDataErrorText());
}
