'use strict';
// The other side of the AMF3 cross-check: an implementation we did not write.
//   node crosscheck.js encode   < description JSON  > hex of the AMF3 message
//   node crosscheck.js decode   < hex               > description JSON
// A description is plain JSON; a typed object is {"$": alias, field: value...}
// with its fields in wire order, a decimal {"$": "java.math.BigDecimal", "text": ...},
// an enumeration {"$": alias, "name": ...}, a list collection {"$": ..., "source": [...]}.
const { AMF3 } = require('amf3-ts');

const RECORDS = {
  'test.wire.Message': ['payload'],
  'test.wire.MethodInvocation': ['payload', 'method', 'requestId'],
  'test.wire.Balance': ['balance', 'currency'],
  'test.wire.Jackpot': ['amount', 'currency', 'id', 'name'],
  'test.wire.Bet': ['denom'],
  'test.wire.slot.SlotBet': ['denom', 'bet_per_line', 'extra_bet', 'num_of_lines'],
  'test.wire.GameState': ['free_spins', 'multiplier'],
  'test.wire.HistoryItem': ['betting_param', 'features', 'game_current_state', 'status', 'winLimit'],
  'test.wire.GameResponse': ['balance', 'data', 'jackpot'],
  'java.math.BigDecimal': ['text'],
  'test.wire.Method': ['name'],
  'test.wire.Status': ['name'],
  'flex.messaging.io.ArrayCollection': ['source'],
};

const classes = {};
for (const [alias, fields] of Object.entries(RECORDS)) {
  const cls = class {
    writeExternal(out) {
      for (const f of fields) out.writeObject(this[f] === undefined ? null : this[f]);
    }
    readExternal(input) {
      for (const f of fields) this[f] = input.readObject();
    }
  };
  Object.defineProperty(cls, 'alias', { value: alias });
  classes[alias] = cls;
  AMF3.registerClassAlias(alias, cls);
}

function build(desc) {
  if (Array.isArray(desc)) return desc.map(build);
  if (desc === null || typeof desc !== 'object') return desc;
  if ('$date' in desc) return new Date(desc.$date);
  if ('$' in desc) {
    const obj = new classes[desc.$]();
    for (const f of RECORDS[desc.$]) obj[f] = build(desc[f] === undefined ? null : desc[f]);
    return obj;
  }
  const out = {};
  for (const [k, v] of Object.entries(desc)) out[k] = build(v);
  return out;
}

function describe(value) {
  if (value === undefined) return null;
  if (Array.isArray(value)) return value.map(describe);
  if (value === null || typeof value !== 'object') return value;
  if (value instanceof Date) return { $date: value.getTime() };
  const alias = value.constructor && value.constructor.alias;
  const out = alias ? { $: alias } : {};
  const keys = alias ? RECORDS[alias] : Object.keys(value).sort();
  for (const k of keys) out[k] = describe(value[k]);
  return out;
}

function readStdin() {
  return require('fs').readFileSync(0, 'utf8').trim();
}

const mode = process.argv[2];
try {
  if (mode === 'encode') {
    const bytes = AMF3.stringify(build(JSON.parse(readStdin())));
    process.stdout.write(Buffer.from(bytes).toString('hex') + '\n');
  } else if (mode === 'decode') {
    const value = AMF3.parse(Array.from(Buffer.from(readStdin(), 'hex')));
    process.stdout.write(JSON.stringify(describe(value)) + '\n');
  } else {
    throw new Error('usage: crosscheck.js encode|decode');
  }
} catch (e) {
  process.stderr.write(String(e && e.stack || e) + '\n');
  process.exit(2);
}
