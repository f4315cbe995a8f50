#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

#include <QString>

namespace nerith {

class SystemServices;

enum class ModuleKind { Module, Form, ClassModule };

// An error with the number and description that the error message shows, and what the user
// may want to know beyond them (the reason, the value at fault), said after the message.
class AppError : public std::runtime_error {
public:
    AppError(int number, const QString &description, const QString &detail = QString())
        : std::runtime_error(description.toStdString())
        , number_(number)
        , detail_(detail) {}
    int number() const { return number_; }
    const QString &detail() const { return detail_; }

    static constexpr int kTypeMismatch = 13;
    static constexpr int kFileNotFound = 53;
    static constexpr int kInvalidPropertyValue = 380;
    static constexpr int kInvalidPicture = 481;

private:
    int number_;
    QString detail_;
};

// Where an error happened, for the message "Error N (description) in procedure P of Form X".
struct ErrorSite {
    const char *procedure;
    ModuleKind kind;
    const char *module;
};

// A module of the program, whose procedures' errors name it.
struct ErrorModule {
    ModuleKind kind;
    const char *name;
    constexpr ErrorSite site(const char *procedure) const { return {procedure, kind, name}; }
};

// A procedure that counts its lines adds " on line N" to the message; a detail follows it.
QString errorMessage(int number, const QString &description, const ErrorSite &site,
                     std::optional<int> line = std::nullopt, const QString &detail = QString());

// Runs one step of a procedure; an exception is reported in a modal message box and the step
// ends there. Returns whether the step completed. A procedure that "continues with its next
// statement" is a sequence of such steps; one that returns on error is a single step.
class ErrorTrap {
public:
    ErrorTrap(SystemServices &services, ErrorSite site, std::optional<int> line = std::nullopt)
        : services_(services)
        , site_(site)
        , line_(line) {}

    template <typename F> bool step(F &&f) {
        try {
            std::forward<F>(f)();
            return true;
        } catch (const AppError &e) {
            report(e.number(), QString::fromStdString(e.what()), e.detail());
        } catch (const std::bad_alloc &) {
            report(7, QStringLiteral("Out of memory"));
        } catch (const std::exception &e) {
            report(5, QString::fromStdString(e.what()));
        }
        return false;
    }

    // Reports an error found outside a step, in the same message box.
    void report(int number, const QString &description, const QString &detail = QString());

private:
    SystemServices &services_;
    ErrorSite site_;
    std::optional<int> line_;
};

} // namespace nerith
