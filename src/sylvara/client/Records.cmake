# The game-server records and enumerations, and the registration of every wire class.
target_sources(ql_transport PRIVATE
    Method.h Method.cpp
    JackpotAction.h JackpotAction.cpp
    PaymentType.h PaymentType.cpp
    Message.h
    MethodInvocation.h
    InvocationError.h
    Balance.h
    Jackpot.h
    Payment.h
    ClientInfo.h
    GameResponse.h
    WireClassRegistration.h WireClassRegistration.cpp
)
