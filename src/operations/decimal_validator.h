#pragma once

#include <QDoubleValidator>

/// Takes a number from 0 up, and turns a typed "," into ".".
/// A number above `top` and an unfinished one can still be typed: whoever reads the field must judge it.
class DecimalValidator : public QDoubleValidator
{
public:
    static DecimalValidator *forAmounts(QObject *parent) { return new DecimalValidator(0, 99999, 2, parent); }
    static DecimalValidator *forRates(QObject *parent) { return new DecimalValidator(0, 9999, 4, parent); }

    using QDoubleValidator::QDoubleValidator;

    State validate(QString &text, int &position) const override
    {
        return QDoubleValidator::validate(text.replace(',', '.'), position);
    }
};
