#pragma once

#include <QDoubleValidator>

/// Takes a number from 0 up, and turns a typed "," into ".".
/// A number above `top` and an unfinished one can still be typed: whoever reads the field must judge it.
class DecimalValidator : public QDoubleValidator
{
public:
    static DecimalValidator *forAmounts(QObject *parent) { return new DecimalValidator(0, 99999, 2, parent); }
    /// Plain decimals only: "1e-5" would carry more than four decimals.
    static DecimalValidator *forRates(QObject *parent)
    {
        auto *validator = new DecimalValidator(0, 9999, 4, parent);
        validator->setNotation(StandardNotation);
        return validator;
    }

    using QDoubleValidator::QDoubleValidator;

    State validate(QString &text, int &position) const override
    {
        return QDoubleValidator::validate(text.replace(',', '.'), position);
    }
};
