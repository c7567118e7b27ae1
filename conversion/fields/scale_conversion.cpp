/*
 * Reads the four number fields into the scale state and computes one size from the other through
 * the ratio. RefreshAllFields parses each field in reading order, stores the unsigned value in the
 * state and rewrites the field in the program's number form. Each compute function calls it inside
 * a blink of its target field, then overwrites that field with the ScaledSize result.
 */
#include "conversion/fields/scale_conversion.h"

#include <QLineEdit>

#include "conversion/numbers/number_form.h"

void RefreshAllFields(ScaleState& state, const NumberFields& fields) {
    struct FieldValue {
        QLineEdit* field;
        // A reference into the state, so the loop stores each parsed value straight into its
        // member.
        float& value;
        int decimals;
    };
    const FieldValue inReadingOrder[] = {
        {fields.originalScaleField, state.originalScale, kScaleDecimals},
        {fields.modelScaleField, state.modelScale, kScaleDecimals},
        {fields.originalSizeField, state.originalSize, kSizeDecimals},
        {fields.modelSizeField, state.modelSize, kSizeDecimals},
    };
    for (const FieldValue& each : inReadingOrder) {
        each.value = ReadFieldValue(*each.field);
        WriteFieldText(*each.field, FormatFieldValue(each.value, each.decimals));
    }
}

void ComputeModelSize(ScaleState& state, const NumberFields& fields) {
    BlinkField(*fields.modelSizeField, [&] {
        RefreshAllFields(state, fields);
        // RefreshAllFields runs first so the state holds the current field values: original size
        // 87 at 1 : 87 gives 87 × 1 ÷ 87 = 1, shown as "1,00".
        state.modelSize = ScaledSize(state.originalSize, state.originalScale, state.modelScale);
        WriteFieldText(*fields.modelSizeField, FormatFieldValue(state.modelSize, kSizeDecimals));
    });
}

void ComputeOriginalSize(ScaleState& state, const NumberFields& fields) {
    BlinkField(*fields.originalSizeField, [&] {
        RefreshAllFields(state, fields);
        state.originalSize = ScaledSize(state.modelSize, state.modelScale, state.originalScale);
        WriteFieldText(*fields.originalSizeField,
                       FormatFieldValue(state.originalSize, kSizeDecimals));
    });
}
