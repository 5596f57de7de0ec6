// The content's JSON as the page carries it: the whitespace between tokens
// goes, every string, number and key stays exactly as written; the real
// content packs to the same values in the same order.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { minifyJson } from "../../src/web/pack_content.mjs";

const kCases = [
  { name: "spaces, tabs and line ends between tokens", text: '{\n\t"a" : [ 1 ,\r\n 2 ] }\n', packed: '{"a":[1,2]}' },
  { name: "spaces inside a string", text: '{ "name": "Next  Button  " }', packed: '{"name":"Next  Button  "}' },
  { name: "an escaped quote inside a string", text: '[ "say \\" hi \\" " , 1 ]', packed: '["say \\" hi \\" ",1]' },
  { name: "a string ending in an escaped backslash", text: '[ "dir\\\\" , "x y" ]', packed: '["dir\\\\","x y"]' },
  { name: "an escaped line end inside a string", text: '{ "t": "a\\n b" }', packed: '{"t":"a\\n b"}' },
  { name: "numbers as written", text: "[ 1.0 , -0.50 , 1e-7 , 2E+3 ]", packed: "[1.0,-0.50,1e-7,2E+3]" },
  { name: "key order and repeated keys kept", text: '{ "b": 1, "a": 2, "b": 3 }', packed: '{"b":1,"a":2,"b":3}' },
  { name: "text beyond ASCII", text: '{ "t": "ü ☺" }', packed: '{"t":"ü ☺"}' },
  { name: "already packed", text: '{"a":{"b":[true,false,null]}}', packed: '{"a":{"b":[true,false,null]}}' },
];

for (const { name, text, packed } of kCases) {
  test(`minifyJson: ${name}`, () => assert.equal(minifyJson(text), packed));
}

test("the game's content packs to the same values, key order included", () => {
  const content = fileURLToPath(new URL("../../content", import.meta.url));
  const files = readdirSync(content, { recursive: true }).filter((name) => name.endsWith(".json"));
  assert.ok(files.length > 1);
  for (const name of files) {
    const text = readFileSync(join(content, name), "utf8");
    assert.equal(JSON.stringify(JSON.parse(minifyJson(text))), JSON.stringify(JSON.parse(text)), name);
  }
});
