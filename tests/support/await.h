// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/failure.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <exception>
#include <optional>
#include <variant>

namespace await_detail {

template<class T>
QCoro::Task<> drive(QCoro::Task<T> &task, std::optional<T> &result, std::exception_ptr &error, bool &done,
                    QEventLoop &loop)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> driveVoid(QCoro::Task<> &task, std::exception_ptr &error, bool &done, QEventLoop &loop)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace await_detail

/**
 * @brief Runs the event loop until the task finishes and gives its result, rethrowing its exception.
 * A task that never finishes fails the test after `timeoutMs` instead of hanging the run.
 */
template<class T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 10000, bool quiet = false)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    await_detail::drive(task, result, error, done, loop);
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish");
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const Failure &failure) {
            // Unexpected failures reach the test log with their text.
            if (!quiet)
                qWarning("task failed: %s", qPrintable(failure.message));
            throw;
        }
    }
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task, int timeoutMs = 10000)
{
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    await_detail::driveVoid(task, error, done, loop);
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish");
    if (error)
        std::rethrow_exception(error);
}

/** @brief The Failure a task throws, or none when it succeeds. */
template<class T>
std::optional<Failure> failureOf(QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>)
            awaitTask(std::move(task));
        else
            awaitTask(std::move(task), 10000, true);
    } catch (const Failure &failure) {
        return failure;
    }
    return std::nullopt;
}
