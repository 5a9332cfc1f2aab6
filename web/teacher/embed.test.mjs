// Whom an embed tells of its answers: the framing page's origin, never any.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { originOf } from './embed.js';

test('the origin the link gives, when it is one alone; else the referrer\'s; else none', () => {
  const cases = [
    ['https://courses.example.org', 'https://other.example.org/page', 'https://courses.example.org'],
    ['', 'https://courses.example.org/course/view.php?id=3', 'https://courses.example.org'],
    ['', 'http://localhost:8000/', 'http://localhost:8000'],
    ['', '', ''],
    ['https://courses.example.org/path', 'https://other.example.org/', ''],  // not an origin alone: nobody
    ['javascript:alert(1)', 'https://other.example.org/', ''],
    ['*', 'https://other.example.org/', ''],
    ['', 'about:blank', ''],
    ['', 'file:///home/teacher/course.html', ''],
  ];
  for (const [given, referrer, origin] of cases) assert.equal(originOf(given, referrer), origin, `${given} ${referrer}`);
});
