#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

/// Why something failed, in words that can be shown to the user.
struct Error
{
    QString text;
};

/// A value, or the error that came instead. `Result<>` carries no value: `return {};` is its success.
template <typename T = std::monostate>
class [[nodiscard]] Result
{
public:
    Result(T value = {}) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error)) {}

    explicit operator bool() const { return m_value.has_value(); }
    const T &operator*() const { return m_value.value(); }
    const T *operator->() const { return &m_value.value(); }
    const Error &error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};
