#pragma once

// python3-dbusmock's logind on a private bus of the test's own, standing in for the system bus.
#include "support/private_bus_mock.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTest>

namespace testsupport {

class LogindMock : public PrivateBusMock {
public:
    explicit LogindMock(const QByteArray& parametersJson = "{}")
        : PrivateBusMock(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"), parametersJson)
    {
    }

    // "what mode" of each inhibitor logind holds.
    QStringList inhibitors()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service(), kPath,
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
        const QDBusMessage reply = connection(QStringLiteral("probe")).call(call);
        QStringList list;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return { QStringLiteral("<error>") };
        const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            arg.beginStructure();
            arg >> what >> who >> why >> mode >> uid >> pid;
            arg.endStructure();
            list << what + QLatin1Char(' ') + mode;
        }
        arg.endArray();
        return list;
    }

    // Waits until the mock has dropped every inhibitor (it notices a closed descriptor on its
    // own loop) or the deadline passes.
    bool waitForNoInhibitors()
    {
        QDeadlineTimer deadline(10000);
        while (!inhibitors().isEmpty()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    void emitPrepareForSleep(bool start)
    {
        mockCall(kPath, QStringLiteral("EmitSignal"),
            { QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                QStringLiteral("b"), QVariantList { QVariant::fromValue(QDBusVariant(start)) } });
    }

    // Replaces one of the mock's logind methods with Python code.
    bool replaceMethod(
        const QString& name, const QString& inSignature, const QString& outSignature, const QString& code)
    {
        return addMethod(
            kPath, QStringLiteral("org.freedesktop.login1.Manager"), name, inSignature, outSignature, code);
    }

private:
    inline static const QString kPath = QStringLiteral("/org/freedesktop/login1");
};

inline bool waitForCall(const LogindMock& mock, const QString& call)
{
    return mock.waitForCall(call);
}

} // namespace testsupport

using testsupport::LogindMock;
using testsupport::waitForCall;
