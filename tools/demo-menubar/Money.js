.pragma library

// Money as the bar shows it: plain digits (never an exponent), thousands
// grouped with ",", at least two decimals. Amounts arrive as decimal texts
// ("1234.5", "1E+20") or, for the jackpots, as whole cents.

// Longer digit strings are cut short: no balance needs them, and a huge
// exponent must not build a huge text.
var MaxDigits = 40

// "-1.25E+3" -> { negative: true, whole: "1250", fraction: "" }; null for no number.
function split(text) {
    var match = /^\s*([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?\s*$/.exec(String(text))
    if (!match || (match[2] === "" && (match[3] === undefined || match[3] === "")))
        return null
    var digits = match[2] + (match[3] || "")
    var point = match[2].length + (match[4] ? parseInt(match[4], 10) : 0)
    if (!isFinite(point) || point > MaxDigits)
        return { negative: match[1] === "-", whole: null, fraction: "" }
    if (point < -MaxDigits)
        point = -MaxDigits
    var whole, fraction
    if (point <= 0) {
        whole = "0"
        fraction = "0".repeat(-point) + digits
    } else if (point >= digits.length) {
        whole = digits + "0".repeat(point - digits.length)
        fraction = ""
    } else {
        whole = digits.slice(0, point)
        fraction = digits.slice(point)
    }
    whole = whole.replace(/^0+(?=\d)/, "")
    return { negative: match[1] === "-", whole: whole, fraction: fraction.slice(0, MaxDigits) }
}

function group(whole) {
    var out = whole
    for (var at = out.length - 3; at > 0; at -= 3)
        out = out.slice(0, at) + "," + out.slice(at)
    return out
}

// A decimal text as money; "-" when it is no number, "∞" past MaxDigits.
function format(text) {
    var parts = split(text)
    if (!parts)
        return "-"
    if (parts.whole === null)
        return (parts.negative ? "-" : "") + "\u221e"
    var fraction = parts.fraction.replace(/0+$/, "")
    while (fraction.length < 2)
        fraction += "0"
    var zero = /^0*$/.test(parts.whole + fraction)
    return (parts.negative && !zero ? "-" : "") + group(parts.whole) + "." + fraction
}

// Whole cents (a number) as money.
function fromCents(cents) {
    var value = Number(cents)
    if (!isFinite(value))
        return "-"
    var text = String(Math.round(Math.abs(value)))
    var parts = split(text)
    if (!parts || parts.whole === null)
        return format(text)
    var whole = parts.whole.length > 2 ? parts.whole.slice(0, -2) : "0"
    var frac = ("00" + parts.whole).slice(-2)
    return (value < 0 && text !== "0" ? "-" : "") + group(whole.replace(/^0+(?=\d)/, "")) + "." + frac
}

// "1,234.50 EUR": the currency code after the amount, as the launcher's
// windows and the win clip show full amounts.
function withCurrency(currency, amountText) {
    return currency ? amountText + " " + currency : amountText
}
